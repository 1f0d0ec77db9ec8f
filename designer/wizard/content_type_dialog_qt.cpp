/*
 * Builds a column of radio buttons from one table and turns the checked button back into a content
 * type number. The constructor and contentType() both run from localFileContent to galleryContent,
 * so one number serves as table index, index into radios_ and returned value. Table order, enum
 * values and array size therefore have to change together.
 */
#include "designer/wizard/content_type_dialog_qt.h"

#include "designer/shell/dialog_keys_qt.h"
#include "designer/wizard/content_page_model.h"
#include "designer/wizard/content_type_dialog_ids.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace twk {
namespace {

struct TypeRadio {
    // Only marked for translation here; the constructor looks it up with tr() when it creates the
    // button.
    const char* text;
    const char* id;
};
// In the order of the content type digits.
constexpr TypeRadio typeRadios[] = {
    {QT_TRANSLATE_NOOP("twk::CDlgContentType", "Local File"), contentTypeDialogIds::localFile},
    {QT_TRANSLATE_NOOP("twk::CDlgContentType", "Web Link"), contentTypeDialogIds::webLink},
    {QT_TRANSLATE_NOOP("twk::CDlgContentType", "Sitemap"), contentTypeDialogIds::sitemap},
    {QT_TRANSLATE_NOOP("twk::CDlgContentType", "Image Gallery"),
     contentTypeDialogIds::imageGallery}};

} // namespace

CDlgContentType::CDlgContentType(int contentType, QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(contentTypeDialogIds::dialog));
    setWindowTitle(tr("TWK - Content Type"));
    auto* layout = new QVBoxLayout(this);
    for (int type = localFileContent; type <= galleryContent; ++type) {
        radios_[type] = new QRadioButton(tr(typeRadios[type].text), this);
        radios_[type]->setObjectName(QString::fromLatin1(typeRadios[type].id));
        layout->addWidget(radios_[type]);
    }
    // An out-of-range number must not reach radios_ as an index.
    const bool known = contentType >= localFileContent && contentType <= galleryContent;
    radios_[known ? contentType : localFileContent]->setChecked(true);
    // Enter takes the checked type, Escape cancels.
    layout->addWidget(okCancelButtons(*this));
}

int CDlgContentType::contentType() const {
    // Radio buttons with the same parent exclude one another, so the first checked one found is
    // the only one.
    for (int type = localFileContent; type <= galleryContent; ++type) {
        if (radios_[type]->isChecked()) {
            return type;
        }
    }
    return localFileContent;
}

} // namespace twk
