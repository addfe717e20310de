#pragma once

#include "booth/YazarKasaAyarlari.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Prompt;
class TYazarKasa;

// The rules of the register window: its status line, its log of the register's answers and
// its buttons. The log lives here rather than in the window because the receipt steps write
// to it while the window is hidden. The window shows durum() and log() and forwards clicks.
class KasaBilgi : public QObject
{
    Q_OBJECT

public:
    KasaBilgi(TYazarKasa &yk, const YazarKasaAyarlari &ayarlar, Prompt &prompt,
        QObject *parent = nullptr);

    TYazarKasa &yazarKasa() { return m_yk; }
    const YazarKasaAyarlari &ayarlar() const { return m_ayarlar; }

    // The status line (lblKasaBilgi).
    const QString &durum() const { return m_durum; }
    // The log (mm), one register message per line.
    const QStringList &logSatirlari() const { return m_log; }
    QString log() const { return m_log.join(u'\n'); }

    // The two steps every receipt starts with; they write here whether the window is shown
    // or not.
    //
    // Connects to the configured register and appends its answer to the log; true when the
    // register accepted. A service that is down or silent gives false, its reason in the log.
    bool YazarkasaBaglan();
    // Logs the configured cashier in; the log is replaced by the register's answer. A failed
    // link raises NeskError to the caller (the receipt ends there).
    void KasiyerBaglan();

    // The buttons. An error of the register service ends the action with an error box; the
    // log keeps what was written until then.
    void baglantiKontrolClick();
    void baglanClick();
    void kasiyerBaglanClick();
    void xRaporuClick();
    // The Z report with what was typed into the cashier dialog after "Tamam".
    void zRaporuClick(const QString &kasiyerKodu, const QString &sifre);

    // Appends a line to the log: the receipt steps add the register's refusals there.
    void logaEkle(const QString &satir);
    // A refusal of the register: logged, and kept as the reason the cashier reads with the
    // failed receipt, until the next receipt starts (redNedeniniSil).
    void redEt(const QString &neden);
    const QString &redNedeni() const { return m_redNedeni; }
    void redNedeniniSil() { m_redNedeni.clear(); }

signals:
    void durumDegisti();
    void logDegisti();

private:
    void setDurum(const QString &durum);
    void loguDegistir(const QString &metin);
    void run(const std::function<void()> &action);

    TYazarKasa &m_yk;
    YazarKasaAyarlari m_ayarlar;
    Prompt &m_prompt;
    QString m_durum;
    QStringList m_log;
    QString m_redNedeni;
};
