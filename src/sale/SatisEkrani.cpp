/*
 * Takes the sale screen's inputs, checks them against the basket and the stored-sale lock, and
 * writes them into the shared MainState that the catalogue, price, payment and basket parts also
 * work on. FormShow prepares a fresh sale before the other handlers are used. A refused input
 * leaves the state as it was and still emits degisti(), so that the window can show the kept value
 * again.
 */
#include "sale/SatisEkrani.h"

#include "app/MainState.h"
#include "data/Prompt.h"
#include "sale/SatisKilidi.h"

using namespace Qt::StringLiterals;

SatisEkrani::SatisEkrani(MainState &state, QObject *parent)
    : QObject(parent)
    , katalog(state)
    , kurlar(state)
    , fiyat(state)
    , odeme(state, kurlar)
    , sepet(state, fiyat, odeme, kurlar)
    , kod(state, katalog)
    , ozellestir(state)
    , m_state(state)
{
    // The parts report through callbacks that end in this object's signal, so a listener needs
    // only one connection.
    sepet.degisti = [this] { emit degisti(); };
    kod.degisti = [this] { emit degisti(); };
    ozellestir.degisti = [this] { emit degisti(); };
}

void SatisEkrani::FormShow()
{
    MainState &s = m_state;
    // The date is set first because the product query below takes it.
    s.secim.ziyaretTarihi = QDateTime::currentDateTime();
    s.secim.adetKutusu = s.FAdminLevel > 9;
    katalog.TUrunAc(s.secim.urunGrubu, s.secim.ziyaretTarihi.date());
    s.TSepet.clear();
    // The basket is emptied before this, so the totals start from an empty sale.
    odeme.RecalcTotals();
    katalog.referanslariAc();
    s.secim.misafir = s.FMarketSec;
    kurlar.ac();
    odeme.kurlarAcildi();
    emit degisti();
}

void SatisEkrani::setUrunGrubu(int grup)
{
    m_state.secim.urunGrubu = grup;
    katalog.TUrunAc(grup, m_state.secim.ziyaretTarihi.date());
    // Fresh tiles still count what the basket holds.
    odeme.RecalcTotals();
    emit degisti();
}

void SatisEkrani::urunSec(int urunId)
{
    m_state.FSeciliUrunId = urunId;
    emit degisti();
}

void SatisEkrani::setAcente(std::optional<int> id, const QString &adi)
{
    SatisSecimleri &c = m_state.secim;
    // A basket with rows refuses silently; the lock's message appears only when the basket is
    // empty and the sale is stored.
    if (!sepetBos() || !SatisKilidi::degistirilebilir(m_state)) {
        emit degisti();
        return;
    }
    c.acenteId = id;
    c.acenteAdi = id ? adi : QString();
    if (id)
        c.komisyonsuzEnabled = true;
    emit degisti();
}

void SatisEkrani::setBiletTipi(std::optional<int> id, const QString &adi, const QString &secenekler)
{
    SatisSecimleri &c = m_state.secim;
    c.biletTipiId = id;
    c.biletTipi = id ? adi : QString();
    c.biletTipiSecenekler = id ? secenekler : QString();
    emit degisti();
}

void SatisEkrani::setKampanya(std::optional<int> id, const QString &adi)
{
    if (!SatisKilidi::degistirilebilir(m_state)) {
        emit degisti();
        return;
    }
    m_state.secim.kampanyaId = id;
    m_state.secim.kampanyaAdi = id ? adi : QString();
    emit degisti();
}

void SatisEkrani::setKampanyaKodu(const QString &kod)
{
    // Setting the same code again passes even on a stored sale, so no message appears for it.
    if (kod != m_state.secim.kampanyaKodu && !SatisKilidi::degistirilebilir(m_state)) {
        emit degisti();
        return;
    }
    m_state.secim.kampanyaKodu = kod;
}

void SatisEkrani::setMisafir(int misafir)
{
    if (m_state.secim.misafir != misafir && !SatisKilidi::degistirilebilir(m_state)) {
        emit degisti();
        return;
    }
    // Compared before the assignment below, which would make both values equal. The waiting code
    // check runs last, when the new origin is already in the state.
    const bool yeniSecim = m_state.secim.misafir != misafir;
    m_state.secim.misafir = misafir;
    emit degisti();
    if (yeniSecim)
        kod.misafirDegisti();
}

void SatisEkrani::setKomisyonsuz(bool checked)
{
    m_state.secim.komisyonsuz = checked;
}

void SatisEkrani::setZiyaretTarihi(const QDate &tarih)
{
    SatisSecimleri &c = m_state.secim;
    // Today itself is accepted. The basket must be empty, since its rows carry their own date.
    if (!sepetBos() || !tarih.isValid() || tarih < QDate::currentDate()) {
        emit degisti();
        return;
    }
    c.ziyaretTarihi = QDateTime(tarih, c.ziyaretTarihi.time());
    emit degisti();
}

void SatisEkrani::setAdet(int sbAdet, int biletAdet, bool pnr1)
{
    SatisSecimleri &c = m_state.secim;
    // Counts below one are raised, so 0 or -3 becomes 1.
    c.sbAdet = std::max(1, sbAdet);
    c.biletAdet = std::max(1, biletAdet);
    c.cbPNR1 = pnr1;
}

bool SatisEkrani::ABiletlemeEnabled() const
{
    return !m_state.TSepet.isEmpty();
}

bool SatisEkrani::sepetBos() const
{
    return m_state.TSepet.isEmpty();
}

bool SatisEkrani::ARehberEnabled() const
{
    return m_state.secim.acenteId.has_value();
}

bool SatisEkrani::btnSatisClick(int tag)
{
    MainState &s = m_state;
    // The check is optional: calling an empty std::function would throw, so without one the
    // payment page is not held back here.
    if (tag == 2 && CheckCardHolders && !CheckCardHolders()) {
        s.prompt.message(u"Lütfen kişi bilgilerini eksiksiz doldurun!"_s);
        return false;
    }
    if (tag == 1) {
        const int minimum = s.secim.kampanyaLimitleri ? s.secim.kampanyaMinKisi : 0;
        if (s.FUcretliAdet < minimum) {
            s.FUcretliAdet = minimum;
            s.prompt.message(u"Kişi Sayısı Kampanya Min Kişi Sayısından az."_s);
            return false;
        }
    }
    s.secim.sayfa = tag;
    emit degisti();
    return true;
}
