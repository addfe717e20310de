// One client of the soak benchmark (bench/Soak.cpp), started as its own process:
//
//   nesk_soak_client booth PARK BOOTHNO SECONDS       a booth selling the day's mix
//   nesk_soak_client supervisor PARK READ SECONDS    the finder's lists and the year's analysis
//
// PARK and READ are the program's connection strings (READ empty: no read connection). The
// client logs in, prints "ready", waits for a line on its input, works for SECONDS and prints
// one line of JSON with what it measured.
#include "app/LocalTimeZone.h"
#include "booth/KisiTipi.h"
#include "data/CLibraryLocale.h"
#include "data/InvertText.h"
#include "data/NeskError.h"
#include "finder/KartBul.h"
#include "reports/Analiz.h"
#include "support/BoothFixture.h"
#include "support/SaleLogic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

void waitForGo()
{
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

// CPU seconds this process has used.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void print(QJsonObject result, double cpuAtStart)
{
    result.insert(u"cpu"_s, cpuSeconds() - cpuAtStart);
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// The kinds of sale of the day's mix, for the failure texts.
QString tur(int kind)
{
    static const QStringList turler {u"aile"_s, u"kart"_s, u"grup"_s, u"euro"_s, u"kampanya"_s,
        u"akşam"_s};
    return turler.value(kind);
}

// A booth's day: tickets for a family in lira, a card with its holder by credit card, a group
// in split-PNR mode, tickets paid in euros with the change in euros, a campaign code, and the
// evening ticket whose quota the run sells out.
class Booth
{
public:
    Booth(const QString &park, int boothNo)
        : m_boothNo(boothNo)
    {
        m_booth.writeDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, InvertText(park));
        m_booth.writeDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s, InvertText(park));
        m_booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, QString::number(boothNo));
        m_booth.writeConfig(u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s, u"1"_s);
        if (!m_booth.startAndLogIn())
            qFatal("booth %d did not start: %s", boothNo,
                qPrintable(m_booth.prompt.messages.join(u'\n')));
        m_sale = std::make_unique<SaleLogic>(m_booth.state());
        // NESK_SOAK_PAUSE_MS: a pause after each procedure call, as the window made before.
        bool ok = false;
        if (const int pause = qEnvironmentVariableIntValue("NESK_SOAK_PAUSE_MS", &ok); ok)
            m_sale->tamamlama.bekleme = std::chrono::milliseconds(pause);
    }

    QJsonObject run(int seconds)
    {
        QJsonArray times;
        int retries = 0;
        int soldOut = 0;
        QJsonArray failures;
        QElapsedTimer day;
        day.start();
        for (int n = m_boothNo; day.elapsed() < seconds * 1000LL; ++n) {
            m_booth.prompt.messages.clear();
            if (n % 6 == 5 && !onSale(4903)) {
                // Sold out: the catalogue read after the last sale no longer offers the tile.
                ++soldOut;
                continue;
            }
            if (!basket(n % 6)) {
                failures.append(u"%1, sepet: %2"_s.arg(tur(n % 6), m_booth.prompt.messages.join(u" / "_s)));
                m_sale->satis.sepet.yeniSatis();
                continue;
            }
            const int kind = n % 6;
            QElapsedTimer timer;
            timer.start();
            const bool stored = m_sale->tamamlama.CompleteSale();
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            retries += std::max(0, m_sale->tamamlama.denemeler() - 1);
            if (stored) {
                times.append(ms);
                ++m_stored[kind];
            } else {
                const QString text = m_booth.prompt.messages.join(u" / "_s);
                if (text.startsWith(u"Kontenjan yetersiz"_s))
                    ++soldOut;
                else
                    failures.append(u"%1: %2"_s.arg(tur(kind), text));
            }
            m_sale->satis.sepet.yeniSatis();
        }
        QJsonArray perKind;
        for (const int stored : m_stored)
            perKind.append(stored);
        return {{u"booth"_s, m_boothNo}, {u"times"_s, times}, {u"retries"_s, retries},
            {u"perKind"_s, perKind},
            {u"soldOut"_s, soldOut}, {u"failures"_s, failures}};
    }

private:
    bool onSale(int product)
    {
        const QList<TUrunKaydi> &urunler = m_booth.state().TUrun;
        return std::any_of(urunler.begin(), urunler.end(),
            [product](const TUrunKaydi &u) { return u.ID == product; });
    }

    bool basket(int kind)
    {
        MainState &s = m_booth.state();
        SatisEkrani &satis = m_sale->satis;
        satis.setUrunGrubu(kind == 1 ? 2 : 1);
        switch (kind) {
        case 0: // a family in lira
            satis.urunSec(4901);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            satis.sepet.btnKisiSec(KisiTipi::Cocuk);
            break;
        case 1: // a yearly card
            satis.urunSec(4925);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            break;
        case 2: // a group, one PNR per guest
            s.secim.adetKutusu = true;
            satis.setAdet(3, 3, false);
            m_booth.prompt.answers.enqueue(true);
            satis.urunSec(4902);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            s.secim.adetKutusu = false;
            break;
        case 3: // foreign guests
            satis.urunSec(4902);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            break;
        case 4: // a campaign code
            satis.setKampanyaKodu(u"YAZ25"_s);
            satis.kod.kontrol();
            satis.urunSec(4901);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            break;
        default: // the last places of the evening
            satis.urunSec(4903);
            satis.sepet.btnKisiSec(KisiTipi::Yetiskin);
            satis.sepet.btnKisiSec(KisiTipi::Cocuk);
            break;
        }
        if (s.TSepet.isEmpty() || !satis.btnSatisClick(1))
            return false;
        m_sale->kayitlar.sayfayaGirildi();
        for (TKartKaydi &k : m_sale->kayitlar.TKart) {
            ++m_kart;
            k.AD = u"Ayşe"_s;
            k.SOYAD = u"O'Yılmaz"_s;
            k.DOGUMTARIHI = QDate(1990, 1, 1);
            k.PHONE = u"5321234567"_s;
            k.EMAIL = u"ayse@kavrupol.demo"_s;
            k.VATNO = QString::number(20000000000LL + m_boothNo * 1000000LL + m_kart);
            // Unique across runs too: the live card numbers of earlier runs stay.
            k.KARTID = u"S%1-%2-%3"_s.arg(m_boothNo).arg(QCoreApplication::applicationPid()).arg(m_kart);
        }
        const double total = s.FSepetToplam;
        Odeme &odeme = satis.odeme;
        // The cashier picks the cash currency anew for every sale.
        odeme.setDovizKodu(kind == 3 ? u"EUR"_s : u"TRY"_s);
        if (kind == 1) {
            odeme.setAlan(Odeme::Alan::KKarti, total);
        } else if (kind == 3) {
            const std::optional<double> kur = satis.kurlar.kur(u"EUR"_s);
            if (!kur)
                return false;
            odeme.setAlan(Odeme::Alan::CurrNakit, std::ceil(total * *kur) + 5);
        } else {
            odeme.setAlan(Odeme::Alan::Nakit, std::ceil(total) + 10);
        }
        return true;
    }

    int m_boothNo;
    int m_kart = 0;
    int m_stored[6] = {};
    BoothFixture m_booth;
    std::unique_ptr<SaleLogic> m_sale;
};

// A supervisor at the finder and the analyses, all day long.
QJsonObject supervise(const QString &park, const QString &read, int seconds, double &cpuAtStart)
{
    BoothFixture office;
    office.writeDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, InvertText(park));
    office.writeDatabaseIni(MainState::OkumaBolumu, u"Param1"_s, InvertText(read));
    MainState &s = office.state();
    s.BuildConnections();
    s.FUserId = 1;
    s.FAdminLevel = 10;
    s.FNeskUrunFarkli = u"0"_s;
    KartBul bul(s);
    Analiz analiz(s);
    analiz.ilkTarih = QDate::currentDate().addDays(-364);
    analiz.sonTarih = QDate::currentDate();
    waitForGo();
    cpuAtStart = cpuSeconds();
    QJsonArray finder;
    QJsonArray analyses;
    QJsonArray failures;
    QElapsedTimer day;
    day.start();
    while (day.elapsed() < seconds * 1000LL) {
        try {
            QElapsedTimer timer;
            timer.start();
            bul.FormShow();
            bul.BiletAra(u"ZZZZZZ"_s);
            finder.append(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            analiz.Raporla();
            analyses.append(double(timer.nsecsElapsed()) / 1e6);
        } catch (const NeskError &e) {
            failures.append(e.text());
        }
    }
    return {{u"finder"_s, finder}, {u"analyses"_s, analyses}, {u"failures"_s, failures},
        {u"readState"_s, s.connections.read.statusText()}};
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useNeutralCLibraryLocale();
    const QStringList args = app.arguments();
    if (args.size() != 5)
        qFatal("usage: nesk_soak_client booth PARK BOOTHNO SECONDS | supervisor PARK READ SECONDS");
    const int seconds = args[4].toInt();
    if (args[1] == u"booth") {
        Booth booth(args[2], args[3].toInt());
        waitForGo();
        const double cpu = cpuSeconds();
        print(booth.run(seconds), cpu);
    } else {
        double cpu = 0;
        const QJsonObject result = supervise(args[2], args[3], seconds, cpu);
        print(result, cpu);
    }
    return 0;
}
