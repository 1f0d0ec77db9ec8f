/*
 * A small dialog with one text field that serves two purposes, chosen by the mode given to the
 * constructor. The mode selects the captions and decides whether accept() checks the text as a web
 * link. The caller passes in the starting text and reads the result with text().
 */
#include "designer/wizard/content_link_dialog_qt.h"

#include "designer/shell/dialog_keys_qt.h"
#include "designer/shell/text_qt.h"
#include "designer/wizard/content_link_dialog_ids.h"
#include "designer/wizard/content_page_model.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace twk {
namespace {

// Untranslated literals; the constructor passes them through tr(), which needs the same context as
// the macros.
struct ModeTexts {
    const char* caption;
    const char* label;
};
constexpr ModeTexts linkTexts{QT_TRANSLATE_NOOP("twk::CDlgContentSubtypeLink", "TWK - Web Link"),
                              QT_TRANSLATE_NOOP("twk::CDlgContentSubtypeLink", "Enter URL:")};
constexpr ModeTexts sitemapTexts{
    QT_TRANSLATE_NOOP("twk::CDlgContentSubtypeLink", "TWK - Sitemap Title"),
    QT_TRANSLATE_NOOP("twk::CDlgContentSubtypeLink", "Sitemap Title:")};

} // namespace

CDlgContentSubtypeLink::CDlgContentSubtypeLink(Prompter& prompter, Mode mode,
                                               const std::string& text, QWidget* parent)
    : QDialog(parent), prompter_(prompter), mode_(mode) {
    const ModeTexts& texts = mode == Mode::link ? linkTexts : sitemapTexts;
    setObjectName(QLatin1String(contentLinkDialogIds::dialog));
    setWindowTitle(tr(texts.caption));
    setMinimumWidth(420);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr(texts.label), this);
    label->setObjectName(QLatin1String(contentLinkDialogIds::label));
    edit_ = new QLineEdit(toQt(text), this);
    edit_->setObjectName(QLatin1String(contentLinkDialogIds::edit));
    // Links the label to the field, so that assistive tools can name the field by it.
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);
    // Enter in the edit confirms the text (through accept, which checks it), Escape cancels.
    layout->addWidget(okCancelButtons(*this));
}

std::string CDlgContentSubtypeLink::text() const {
    return fromQt(edit_->text());
}

void CDlgContentSubtypeLink::accept() {
    // Only link mode checks the text. A refusal returns without reaching QDialog::accept(), so the
    // dialog stays open with the typed text still in place.
    if (mode_ == Mode::link && !webLinkAccepted(text())) {
        prompter_.message(webLinkRefusal());
        return;
    }
    // The conversion below is called for its effect through the prompter, titled with this
    // dialog's caption; its result is dropped, and callers get the text from text().
    const ModeTexts& texts = mode_ == Mode::link ? linkTexts : sitemapTexts;
    (void)fromTypedText(edit_->text(), prompter_, texts.caption);
    // Closes the dialog with the accepted result.
    QDialog::accept();
}

} // namespace twk
