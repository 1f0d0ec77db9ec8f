#pragma once

// CBulletComboBox: a drop-down list of the bullet previews of "_brc", drawn as their bitmaps, bound
// to one key of the section "bullet".

#include <QComboBox>
#include <QPixmap>

#include <optional>
#include <string>
#include <vector>

namespace twk {

class CCfgContainter;

struct BulletBitmap {
    std::string name;
    QPixmap bitmap;
};

// The bullet previews of "_brc" in the current folder, each at its own size; none when one of
// them cannot be loaded.
std::optional<std::vector<BulletBitmap>> loadBulletBitmaps();

class CBulletComboBox : public QComboBox {
    Q_OBJECT
  public:
    CBulletComboBox(std::string key, QWidget* parent = nullptr);

    const std::string& key() const { return key_; }
    // Fills the list with the previews and selects the one the key names (the first when none
    // does); a later selection is stored in the key.
    void initialise(const std::vector<BulletBitmap>& bullets, CCfgContainter& store);

    // Draws one preview into rect, centred, in the disabled look when disabled; the selected
    // item gets a black frame, any other a white one.
    static void drawBullet(QPainter& painter, const QRect& rect, const QPixmap& bitmap,
                           bool enabled, bool selected);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string key_;
    CCfgContainter* store_ = nullptr;
};

} // namespace twk
