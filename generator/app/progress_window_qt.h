#pragma once

// The generator's progress window: a picture and a few lines of text while the run goes on.
// It refuses to close while the generator runs.

#include <QCoreApplication>
#include <QDialog>
#include <QString>

#include <functional>

class QCloseEvent;

namespace twk::generator {

inline constexpr const char* progressCaption =
    QT_TRANSLATE_NOOP("twk::generator::ProgressWindow", "Korvala Tarnwick - Generator");
inline constexpr const char* refusalText =
    QT_TRANSLATE_NOOP("twk::generator::ProgressWindow", "Cannot Close!");
inline constexpr const char* refusalCaption =
    QT_TRANSLATE_NOOP("twk::generator::ProgressWindow", "Generator still running");

class ProgressWindow : public QDialog {
    Q_DECLARE_TR_FUNCTIONS(twk::generator::ProgressWindow)

  public:
    // running tells whether the generator still runs; refuse shows the refusal message.
    using Refuse = std::function<void(const QString& text, const QString& caption)>;
    ProgressWindow(std::function<bool()> running, Refuse refuse, QWidget* parent = nullptr);

    // The refusal as a message box.
    static void showRefusal(QWidget* parent, const QString& text, const QString& caption);

    void reject() override; // the Escape key closes like the close box

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<bool()> running_;
    Refuse refuse_;
};

} // namespace twk::generator
