#pragma once

// The gallery dialog: headline, layout choices, the image list with order and descriptions,
// the link texts of the pop-up window, rename and delete. OK runs the generation on a worker
// thread and closes when it ends.

#include "designer/gallery/gallery_model.h"
#include "designer/gallery/gallery_run.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <optional>
#include <thread>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace twk {

class TextEntry;

struct GalleryDialogServices {
    const ImageLibrary& images;
    // Called on the worker thread too while a run is under way.
    Prompter& prompter;
    TextEntry& textEntry;
    // The site settings: the link texts of the last run are kept there for the next gallery.
    CCfgContainter& siteSettings;
};

class CDlgImageGallery : public QDialog {
    Q_OBJECT
  public:
    // Opens (or creates) the description file of the gallery below siteFolder (empty for the
    // current folder).
    CDlgImageGallery(const GalleryDialogServices& services, const std::string& storedName,
                     std::string siteFolder, QWidget* parent = nullptr);
    ~CDlgImageGallery() override;

    // After OK: the gallery name the content item refers to now (the new name after a rename,
    // empty after a deletion).
    const std::string& storedName() const { return edit_.storedName; }
    bool busy() const { return busy_; }

    // Cancel and the close box: ignored while a run is busy; a description file created on
    // opening is removed again.
    void reject() override;

  protected:
    // Enter and Escape neither generate nor cancel.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class RunKind { generate, remove };

    void buildControls();
    QWidget* buildChoices();
    QWidget* buildImages();
    QWidget* buildLinkTexts();
    QWidget* buildCodePageNotice();
    QWidget* buildButtons();
    void fillFromDescription();
    void setColumnWidths();
    void showRows(std::optional<std::size_t> select);
    void showCount();
    void selectRow(std::size_t row);
    std::optional<std::size_t> selectedRow() const;
    void onSelectionChanged();
    void commitDescription();
    void moveRow(int step);
    void addImages();
    void deleteImage();
    void deleteAllImages();
    void renameGallery();
    void deleteGallery();
    void readControls();
    void startRun(RunKind kind);
    void finishRun();

    GalleryDialogServices services_;
    std::string siteFolder_;
    OpenedGallery gallery_;
    GalleryEdit edit_;
    std::optional<std::size_t> current_;
    bool updating_ = false;
    bool busy_ = false;
    RunKind runKind_ = RunKind::generate;
    // The worker writes the last link texts here; they reach the site settings when it ends.
    std::unique_ptr<CCfgContainter> runSettings_;
    std::thread worker_;

    QLineEdit* headline_ = nullptr;
    QComboBox* thumbsPerLine_ = nullptr;
    QComboBox* placement_ = nullptr;
    QComboBox* thumbSize_ = nullptr;
    QComboBox* imageSize_ = nullptr;
    QGroupBox* imagesGroup_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLineEdit* previous_ = nullptr;
    QLineEdit* next_ = nullptr;
    QLineEdit* close_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPointer<QProgressBar> progress_;
    QPointer<QLabel> status_;
};

} // namespace twk
