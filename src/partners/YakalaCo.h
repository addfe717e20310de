#pragma once

#include "partners/HttpClient.h"
#include "partners/PartnerAyarlari.h"
#include "sale/KampanyaOrtagi.h"

#include <QObject>
#include <QStringList>

class Connection;
class Prompt;

// The deal site's order codes and the mobile operator's campaign codes: checking a code with
// the partner, registering an accepted code as a campaign code of the park, and telling the
// partner after the sale that the code was used. The window TFYakalaCo shows the log and
// offers the same steps on buttons; the sale reaches them through KampanyaOrtagi.
class YakalaCo : public QObject, public KampanyaOrtagi
{
    Q_OBJECT

public:
    // portalId is the installation's portal id, passed to the deal-site registration.
    YakalaCo(const PartnerAyarlari &ayarlar, Connection &db, Prompt &prompt, int portalId,
        QObject *parent = nullptr);

    const PartnerAyarlari &ayarlar() const { return m_ayarlar; }
    HttpClient &http() { return m_http; }

    // The code field of the window.
    void setKod(const QString &code) override;
    const QString &kod() const { return m_kod; }

    // Logs in at the deal site; the key of the answer is kept for the rest of the run.
    void SessionAl() override;
    // Checks a code against one deal; "1" registers it under the campaign cid.
    QString SipKontrol(const QString &code, int fDealId, int cid);
    // Checks against the first deal, then the second one when the first refuses.
    QString SipKontrol2(const QString &code) override;
    // Tells the deal site that the code was used.
    QString SipTamamla(const QString &code) override;
    static QString SipDurum(int sonuc);
    QList<int> firsatKampanyalari() const override
    {
        return {m_ayarlar.campaignId, m_ayarlar.campaignId2};
    }

    // The operator's check; 16 = accepted. confirmSale "1" registers an accepted code.
    int TelekomTamamla(
        const QString &gsm, const QString &sifre, const QString &confirmSale) override;
    // The window's manual query with the security code of its field.
    int Sorgula(const QString &gsm, const QString &sifre, const QString &securityCode);
    static QString TelekomMesaji(int sonuc, const QString &destekEposta);
    // The window's "Test" box: the test address instead of production.
    bool test() const { return m_test; }
    void setTest(bool test) { m_test = test; }

    QString milKodu(const QString &code) override;

    // The authorisation key of the last login, shared by every use during the run.
    static QString authKey();

    const QStringList &mmLog() const { return m_log; }
    // Whether a login succeeded, which lets the window's code check run.
    bool oturumVar() const { return m_oturumVar; }

signals:
    void logDegisti();
    void kodDegisti(const QString &code);
    void oturumAcildi();

private:
    void logla(const QString &line);
    QString istek(
        const QString &url, const QString &urlKey, const QList<QPair<QString, QString>> &query);
    QString subDeal() const;
    int katilim(const QString &gsm, const QString &sifre, const QString &confirmSale,
        const QString &securityCode, bool elIle);
    // Registers gsm + password under the campaign whose CODE is 'TTELEKOM'; false when
    // there is no such campaign.
    bool telekomKoduKaydet(const QString &code);

    PartnerAyarlari m_ayarlar;
    Connection &m_db;
    Prompt &m_prompt;
    int m_portalId;
    HttpClient m_http;
    QString m_kod;
    QStringList m_log;
    bool m_oturumVar = false;
    bool m_test = false;
};
