// The hidden photo recompression tool over a folder's worth of oversized stored photos
// (2,000 by default, NESK_BENCH_PHOTOS for another count): photos per second, and the peak
// memory of the process, which must stay at about one photo however many rows a run takes.
#include "BenchConnection.h"
#include "data/Connection.h"
#include "data/Prompt.h"
#include "finder/ResimSikistirma.h"
#include "sale/ResimKaydet.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

class SessizPrompt : public Prompt
{
public:
    void message(const QString &) override { }
    void error(const QString &) override { }
    bool question(const QString &) override { return false; }
    std::optional<QString> input(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
};

int photoCount()
{
    const int n = qEnvironmentVariableIntValue("NESK_BENCH_PHOTOS");
    return n > 0 ? n : 2000;
}

Connection &connection()
{
    Connection &db = benchParkConnection();
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        // A camera photo of 1200 KB: a noisy 1024×1280 JPEG padded after its end marker.
        QImage image(1024, 1280, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, QRandomGenerator::global()->generate() & 0x3f3f3f);
        QByteArray photo = ResimJpeg(image);
        photo.append(QByteArray(qMax<qsizetype>(0, 1200 * 1024 - photo.size()), '\0'));
        photo.truncate(1200 * 1024);
        db.execute(QStringLiteral("CREATE TABLE BENCH_PHOTO (PHOTO BYTEA)"));
        db.execute(QStringLiteral("INSERT INTO BENCH_PHOTO VALUES (?)"), {photo});
        db.execute(
            QStringLiteral("UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET DISPLAY_FIRMNAME = 'x'"
                           " WHERE DISPLAY_FIRMNAME IS NULL"));
        db.execute(QStringLiteral("INSERT INTO PACKAGETOUR_RESERVATION_TEMPDATA (GUESTUID, PHOTO)"
                                  " SELECT gen_random_uuid(), B.PHOTO FROM BENCH_PHOTO B,"
                                  " generate_series(1, ?)"),
            {photoCount()});
    }
    return db;
}

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void PhotoRecompression(benchmark::State &state)
{
    Connection &db = connection();
    QTemporaryDir folder;
    SessizPrompt prompt;
    qint64 files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        db.execute(QStringLiteral(
            "UPDATE PACKAGETOUR_RESERVATION_TEMPDATA SET PHOTO = (SELECT PHOTO FROM BENCH_PHOTO),"
            " DISPLAY_FIRMNAME = NULL WHERE DISPLAY_FIRMNAME IS DISTINCT FROM 'x'"));
        state.ResumeTiming();
        ResimSikistirma arac(db, prompt, folder.path());
        // Runs of at most 800 rows, as the cashier presses the button again, until none is left.
        for (;;) {
            const ResimSikistirma::Sonuc sonuc = arac.calistir();
            files += sonuc.sikistirilan;
            if (sonuc.toplam == 0)
                break;
        }
    }
    state.counters["files_per_s"] = benchmark::Counter(double(files), benchmark::Counter::kIsRate);
    state.counters["peak_rss_MB"] = double(peakRssKb()) / 1024.0;
}

} // namespace

BENCHMARK(PhotoRecompression)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
