#pragma once

#include <QString>
#include <functional>

class Connection;
class Prompt;

// "Resim Çıkart": rewrites oversized stored photos (exactly 1200 whole kilobytes) as the JPEG
// the photo writer makes, as file and as the photo row, and marks each row done in
// DISPLAY_FIRMNAME so that no photo is recompressed twice. Rows are read one at a time, so
// memory stays at one photo whatever the batch size. A photo file that cannot be written (the
// folder went away part way) stops the run and leaves that row and the rest unmarked, for the
// next run.
class ResimSikistirma
{
public:
    static constexpr int AzamiSatir = 800;

    ResimSikistirma(Connection &db, Prompt &prompt, const QString &photoFolder);

    struct Sonuc
    {
        int toplam = 0; // rows taken
        int sikistirilan = 0;
        int okunamayan = 0; // photos that are no image: marked, left as they are
        int kalan = 0; // rows taken but left for the next run (cancel, folder failure)
        bool iptal = false;
        bool yazilamadi = false; // stopped because a photo file could not be written
    };
    // One run over at most `azami` rows. `ilerleme(done, total)` is called after every row;
    // returning false cancels the run (rows done so far stay done).
    Sonuc calistir(const std::function<bool(int, int)> &ilerleme = {}, int azami = AzamiSatir);

    // What the person reads when a run ended.
    static QString ozet(const Sonuc &sonuc);

private:
    enum class Satir { Sikistirildi, Okunamadi, Yazilamadi };
    Satir sikistir(qint64 id, const QString &guestUid);

    Connection &m_db;
    Prompt &m_prompt;
    QString m_photoFolder;
};
