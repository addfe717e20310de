#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class KampanyaOrtagi;
class MainState;
class RecordSet;
class SqlDialect;
class UrunKatalogu;

// The code box of the sale page: checking a typed code (partner pre-check, airline-miles
// request, the campaign procedure and lookups), what the check sets on the sale page, and
// telling the partner after the sale is stored that its code was used. Everything it sets
// lives in MainState::secim; degisti tells the window to show it.
class KampanyaKoduKontrol
{
public:
    KampanyaKoduKontrol(MainState &state, UrunKatalogu &katalog);

    // Items of cbWebServis, in order; the value is also the partner's campaign id.
    struct WebServis
    {
        QString caption;
        int value;
    };
    static QList<WebServis> webServisler();
    static constexpr int servisYok = 2;
    static int webServisDegeri(int index);

    // The partner services; the window hands them in. Without them a partner pre-check or
    // redemption ends with a message naming the missing connection.
    void setOrtak(KampanyaOrtagi *ortak) { m_ortak = ortak; }
    KampanyaOrtagi *ortak() const { return m_ortak; }

    std::function<void()> degisti;
    // Focus requests: the campaign list, or the code box with its text selected.
    std::function<void()> kampanyaListesineOdak;
    std::function<void()> kodKutusunaOdak;

    void setWebServis(int index);
    // Leaving the code box (txtKampanyaExit).
    void txtKampanyaExit();
    // The code box's ellipsis button: the check without the origin test.
    void txtKampanyaPropertiesButtonClick();
    // The origin changed: a check that waited for it runs now.
    void misafirDegisti();
    // KampanyaKoduKontrol: shows its own messages; database errors end it with an error box.
    void kontrol();
    // After the sale is stored: tells the partner chosen in cbWebServis (index 0 or 1) about
    // its code when the database marked that code used. Failures are shown, never raised:
    // the sale stays stored.
    void partnerTamamla();

    // Statements, T-SQL as the park's server runs them; the code is the bound parameter.
    static QString tekKullanimlikKodSorgusu(const SqlDialect &dialect);
    static QString kampanyaSorgusu(const SqlDialect &dialect, int portalId);
    // The partner's code marked used, among the codes of the partner's campaigns.
    static QString ortakKoduSorgusu(
        const SqlDialect &dialect, int webServisDegeri, const QList<int> &kampanyalar);
    // The mobile-operator code: a 10-character number followed by an 8-character password.
    static QString gsm(const QString &kod) { return kod.left(10); }
    static QString sifre(const QString &kod) { return kod.mid(10, 8); }

private:
    // False when the partner refused the code (cbWebServis is then back on "no service").
    bool ortakOnKontrolu(const QString &kod);
    void milKodu(const QString &kod);
    void veritabaniKontrolu(const QString &kod);
    int portalId() const;
    // The text a chooser shows for an id of its list; empty when the list does not hold it.
    static QString katalogMetni(const RecordSet &set, int id, const QString &alan);
    void bildir();

    MainState &m_state;
    UrunKatalogu &m_katalog;
    KampanyaOrtagi *m_ortak = nullptr;
};
