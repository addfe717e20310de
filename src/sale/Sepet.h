#pragma once

#include "booth/TSepetKaydi.h"

#include <QVariant>
#include <functional>

class DovizKurlari;
class FiyatSorgusu;
class MainState;
class Odeme;
struct TUrunKaydi;

// The basket TSepet: adding guests under their row keys, merging, changing and removing rows,
// and clearing it for the next sale. Each change is posted at once and recomputes the totals.
class Sepet
{
public:
    Sepet(MainState &state, FiyatSorgusu &fiyat, Odeme &odeme, DovizKurlari &kurlar);

    // Shows the reason dialog for a row (TFBiletBilgi).
    std::function<void(int row)> sebepDialogu;
    // True when a ticket or card of the sale is not printed yet; printing fills this in.
    std::function<bool()> yazdirilmamisVar;
    // False when the sale on the screen may not be left: stored, its receipt not out, and
    // not got now when the cashier was offered it.
    std::function<bool()> birakilabilir;
    // Told after every change of the basket or of the sale's state.
    std::function<void()> degisti;

    // SEPETANAHTARI of a product at unit number unit, from the choices on the sale page.
    QString sepetAnahtari(int urunId, int unit) const;
    static QString anahtar(const QString &sepetAnahtari, int kisiTipi);

    // A guest button (its tag is the guest type).
    void btnKisiSec(int kisiTipi);
    void eksi(int row);
    void arti(int row);
    void sil(int row);
    // The quantity typed into the grid. Anything but a whole number of zero or more is
    // refused with a message; false then.
    bool setMiktar(int row, const QVariant &value);
    // The reason and the official of a row, from the reason dialog. Both are needed: false
    // with a message when one is empty.
    bool setSebep(int row, const QString &sebep, const QString &yetkili);
    // "Temizle": asks first when the cashier pressed it.
    void temizle(bool soru);
    // "Yeni Satış >|"; false when the cashier kept the sale on the screen.
    bool yeniSatis();

    int satirBul(const QString &anahtar) const;
    const QList<TSepetKaydi> &satirlar() const;
    static QString adetMesaji();

private:
    bool birimEkle(const TUrunKaydi &urun, int kisiTipi, int unit);
    void post(TSepetKaydi &satir);
    void bildir();
    bool kampanyaLimitleri() const;

    MainState &m_state;
    FiyatSorgusu &m_fiyat;
    Odeme &m_odeme;
    DovizKurlari &m_kurlar;
};
