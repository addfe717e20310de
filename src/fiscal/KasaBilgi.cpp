/*
 * Runs the register's connection, cashier login and reports, and keeps the status line, the log
 * and the last refusal. The button handlers go through run, which shows a NeskError in an error
 * box. Receipt steps call YazarkasaBaglan and KasiyerBaglan directly, so there the error travels
 * on to their caller. Each change of the status or the log emits its signal.
 */
#include "fiscal/KasaBilgi.h"

#include "booth/TYazarKasa.h"
#include "data/NeskError.h"
#include "data/Prompt.h"

using namespace Qt::StringLiterals;

KasaBilgi::KasaBilgi(
    TYazarKasa &yk, const YazarKasaAyarlari &ayarlar, Prompt &prompt, QObject *parent)
    : QObject(parent)
    , m_yk(yk)
    , m_ayarlar(ayarlar)
    , m_prompt(prompt)
{
}

bool KasaBilgi::YazarkasaBaglan()
{
    setDurum(u"Bağlantı kontrol ediliyor."_s);
    setDurum(u"Bağlantı kuruluyor..."_s);
    const WaitCursor wait(m_prompt);
    const YazarKasaCevap cevap = m_yk.Baglan(m_ayarlar.IP, m_ayarlar.Port, m_ayarlar.TerminalNo);
    if (cevap.Basarili)
        logaEkle(cevap.Mesaj);
    else
        redEt(cevap.Mesaj);
    return cevap.Basarili;
}

void KasaBilgi::KasiyerBaglan()
{
    setDurum(u"Kasiyer bağlanıyor."_s);
    const WaitCursor wait(m_prompt);
    // The login's answer wipes the earlier log, the connection's answer included, so lines meant
    // to stay must be added after this call.
    loguDegistir(m_yk.KasiyerGiris(m_ayarlar.KasiyerNo, m_ayarlar.KasiyerSifre).Mesaj);
}

void KasaBilgi::baglantiKontrolClick()
{
    run([this] {
        const WaitCursor wait(m_prompt);
        logaEkle(m_yk.BaglantiDurumu().Basarili ? u"Bağlı"_s : u"Bağlı değil"_s);
    });
}

void KasaBilgi::baglanClick()
{
    run([this] { YazarkasaBaglan(); });
}

void KasaBilgi::kasiyerBaglanClick()
{
    run([this] { KasiyerBaglan(); });
}

void KasaBilgi::xRaporuClick()
{
    run([this] {
        // Logging in first replaces the log, so the report's answer lands below the login's.
        KasiyerBaglan();
        const WaitCursor wait(m_prompt);
        logaEkle(m_yk.XRaporu().Mesaj);
    });
}

void KasaBilgi::zRaporuClick(const QString &kasiyerKodu, const QString &sifre)
{
    run([&] {
        bool ok = false;
        // Base 10 reads "010" as 10. Text that is no whole number throws before the register is
        // called, and run shows the message.
        const int kod = kasiyerKodu.trimmed().toInt(&ok, 10);
        if (!ok)
            throw NeskError(u"'%1' geçerli bir tamsayı değil"_s.arg(kasiyerKodu));
        {
            const WaitCursor wait(m_prompt);
            m_yk.KasiyerGiris(kod, sifre);
            logaEkle(m_yk.ZRaporu().Mesaj);
        }
        // Logs the configured cashier in again after the report ran under the typed one.
        KasiyerBaglan();
    });
}

void KasaBilgi::setDurum(const QString &durum)
{
    m_durum = durum;
    emit durumDegisti();
}

void KasaBilgi::logaEkle(const QString &satir)
{
    m_log << satir;
    emit logDegisti();
}

void KasaBilgi::redEt(const QString &neden)
{
    m_redNedeni = neden;
    logaEkle(neden);
}

void KasaBilgi::loguDegistir(const QString &metin)
{
    m_log = QStringList {metin};
    emit logDegisti();
}

void KasaBilgi::run(const std::function<void()> &action)
{
    try {
        // The action finishes before run returns, which is why zRaporuClick may capture its
        // arguments by reference.
        action();
    } catch (const NeskError &e) {
        m_prompt.error(e.text());
    }
}
