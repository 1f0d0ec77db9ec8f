#pragma once

// CMyPropertyPage4, the wizard's "Upload & Other" page: the site's meta texts and character
// set, the file transfer, the project commands and the generation pipeline behind the
// wizard's Generate and View buttons.

#include "designer/wizard/generation_pipeline.h"
#include "designer/wizard/wizard_page_qt.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace twk {

struct ProjectJob;

// The product's home page, opened by "Tarnwick Homepage".
inline constexpr std::string_view productHomePage = "https://www.korvala.net/tarnwick";

class CMyPropertyPage4 : public CWizardPage, private GenerationHost {
    Q_OBJECT
  public:
    explicit CMyPropertyPage4(WizardServices& services, QWidget* parent = nullptr);
    // Waits for a generator still running.
    ~CMyPropertyPage4() override;

    void onSetActive() override;
    void refresh() override;
    void storePendingEdits() override;

    bool initialised() const { return initialised_; }
    bool generationIdle() const { return pipeline_->idle(); }

  public slots:
    // The wizard's Generate and View buttons (and this page's hidden copies).
    void runGenerate();
    void runView();
    // "Start file transfer...".
    void startFileTransfer();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct MetaEdit {
        QLineEdit* edit;
        std::string_view entry;
    };

    void buildControls();
    QWidget* buildModernGroup();
    void fillControls();
    void storeMetaText(const MetaEdit& meta);
    void storeSiteAddress();
    void startRun(FollowUp followUp);
    bool wanted(QCheckBox* check, std::string_view entry);
    void showRunState(GenerationState state);

    void openBrowser();
    void openTransferDialog();
    void openHomePage();
    void saveProject();
    void loadProject();
    void showProgress(const ProjectJob& job);

    // GenerationHost.
    void generationStateChanged(GenerationState state) override;
    void performFollowUp(FollowUp action) override;
    void postToUi(std::function<void()> task) override;

    bool initialised_ = false;
    std::string siteFolder_;
    std::unique_ptr<ProcessRunner> runner_;
    std::unique_ptr<GenerationPipeline> pipeline_;

    MetaEdit meta_[4] = {};
    QComboBox* charset_ = nullptr;
    QCheckBox* saveEditor_ = nullptr;
    QCheckBox* generateBeforeBrowser_ = nullptr;
    QCheckBox* generateBeforeUpload_ = nullptr;
    QCheckBox* generateModern_ = nullptr;
    QLineEdit* siteAddress_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* generate_ = nullptr;
    QPushButton* view_ = nullptr;
    QPushButton* transfer_ = nullptr;
    QPushButton* homePage_ = nullptr;
    QPushButton* loadProject_ = nullptr;
    QPushButton* saveProject_ = nullptr;
};

} // namespace twk
