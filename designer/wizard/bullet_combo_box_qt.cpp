/*
 * Loads the bullet previews as pixmaps and shows them in a combo box that paints pictures in place
 * of names. The open list is painted by BulletDelegate and the closed field by paintEvent(); both
 * take the pixmap from the item's decoration role and pass it to drawBullet(). The item text holds
 * the bullet's name, which is what goes into the store. store_ is null while the list is being
 * filled, and this keeps the filling from being taken for a user's choice.
 */
#include "designer/wizard/bullet_combo_box_qt.h"

#include "designer/settings/cfg_container.h"
#include "designer/settings/framework_resources.h"
#include "designer/shell/text_qt.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace twk {
namespace {

constexpr std::string_view bulletSection = "bullet";
// Space around the tallest preview in an item.
constexpr int itemMargin = 3;

QPixmap bitmapOf(const QModelIndex& index) {
    return index.data(Qt::DecorationRole).value<QPixmap>();
}

class BulletDelegate : public QStyledItemDelegate {
  public:
    BulletDelegate(int itemHeight, QObject* parent)
        : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->fillRect(option.rect, Qt::white);
        CBulletComboBox::drawBullet(*painter, option.rect, bitmapOf(index),
                                    (option.state & QStyle::State_Enabled) != 0,
                                    (option.state & QStyle::State_Selected) != 0);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // At least the bitmap plus a margin on both sides: a bitmap 20 wide asks for 20 + 2 * 3 =
        // 26.
        return {std::max(option.rect.width(), bitmapOf(index).width() + 2 * itemMargin),
                itemHeight_};
    }

  private:
    int itemHeight_;
};

} // namespace

std::optional<std::vector<BulletBitmap>> loadBulletBitmaps() {
    std::vector<BulletBitmap> bullets;
    for (const BulletPreview& preview : listBulletPreviews("")) {
        QPixmap bitmap;
        // One unreadable preview discards those already loaded. The nullopt differs from an empty
        // vector, which means that there were no previews to load.
        if (!bitmap.load(toQt(preview.path))) {
            return std::nullopt;
        }
        bullets.push_back({preview.name, bitmap});
    }
    return bullets;
}

CBulletComboBox::CBulletComboBox(std::string key, QWidget* parent)
    : QComboBox(parent), key_(std::move(key)) {
    // The index is -1 when the list is cleared; there is no name to store then.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (store_ != nullptr && index >= 0) {
            store_->Set(bulletSection, key_, fromQt(itemText(index)));
        }
    });
}

void CBulletComboBox::initialise(const std::vector<BulletBitmap>& bullets, CCfgContainter& store) {
    // Must come before clear() and addItem(): the first item added becomes current by itself, and
    // with a store set that would overwrite the saved name.
    store_ = nullptr;
    clear();
    int height = 0;
    QSize largest;
    for (const BulletBitmap& bullet : bullets) {
        addItem(QIcon(bullet.bitmap), toQt(bullet.name));
        // addItem() has put a QIcon under this role, but the painting code reads a QPixmap from
        // it.
        setItemData(count() - 1, bullet.bitmap, Qt::DecorationRole);
        largest = largest.expandedTo(bullet.bitmap.size());
    }
    // With a tallest bitmap of 12 the items are 18 high and the box at least 24. Without bullets
    // the size stays invalid with height -1, which gives 5 and 11.
    height = largest.height() + 2 * itemMargin;
    setIconSize(largest);
    setItemDelegate(new BulletDelegate(height, this));
    setMinimumHeight(height + 2 * itemMargin);
    const std::string* value = store.Get(bulletSection, key_);
    // A missing key and an unknown name both give -1, which the next line turns into the first
    // item, or into no selection for an empty list.
    int selected = value ? findText(toQt(*value), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
    setCurrentIndex(count() == 0 ? -1 : std::max(selected, 0));
    // Set last, so the fallback to the first item is shown but not saved. Only the address is
    // kept: the store must outlive its use here.
    store_ = &store;
}

void CBulletComboBox::drawBullet(QPainter& painter, const QRect& rect, const QPixmap& bitmap,
                                 bool enabled, bool selected) {
    QPixmap shown = enabled ? bitmap : QIcon(bitmap).pixmap(bitmap.size(), QIcon::Disabled);
    // A bitmap of 12 in a width of 40 starts 14 from the left; one wider than the rect starts at
    // its left edge instead of before it.
    int x = rect.left() + std::max(0, (rect.width() - shown.width()) / 2);
    int y = rect.top() + std::max(0, (rect.height() - shown.height()) / 2);
    painter.drawPixmap(x, y, shown);
    painter.setPen(selected ? Qt::black : Qt::white);
    painter.setBrush(Qt::NoBrush);
    // drawRect() draws its right and bottom lines one pixel outside the given size, so the rect is
    // made smaller by one.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void CBulletComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0) {
        painter.fillRect(field, isEnabled() ? Qt::white : palette().window().color());
        drawBullet(painter, field, itemData(currentIndex(), Qt::DecorationRole).value<QPixmap>(),
                   isEnabled(), false);
    }
}

} // namespace twk
