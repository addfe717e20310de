#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class MainState;

// A sale this booth stored for a receipt that is not out yet (PACKAGETOUR_PENDING_RECEIPT).
// It is written in the sale's own transaction, so a failed receipt, a cleared screen or a
// restart never loses it: the booth finds it again and finishes its receipt, and meanwhile it
// stores no other sale. A sale refunded whole (only a supervisor can) is no longer waiting.
class BekleyenSatis
{
public:
    struct Kayit
    {
        qint64 operationId = 0;
        double toplam = 0;
    };

    explicit BekleyenSatis(MainState &state);

    // Inside the sale's transaction, once its operation id is known.
    void ekle(qint64 operationId, double toplam);
    // The receipt or invoice of the operation is done.
    void kapat(qint64 operationId);
    // A supervisor ends a sale that can get no receipt: every guest of it refunded with the
    // reason, in one transaction with the end of its waiting, and logged. The refund's answer;
    // a refund the park refuses leaves the sale waiting.
    QString iadeIleKapat(qint64 operationId, const QString &neden);
    // Inside a refund's transaction: a sale refunded whole waits no more. True when it ended.
    bool iadeEdildiyseKapat(qint64 operationId);
    // The waiting sale (of any booth) a guest row belongs to.
    std::optional<qint64> misafirinBekleyenIslemi(qint64 guestId);
    // This booth's oldest sale still waiting; a sale refunded whole waits no more.
    std::optional<Kayit> bul();

    // True while the sale on the screen is stored and waits for its receipt.
    static bool ekrandaBekliyor(const MainState &state);

    static QString bekleyenVarMesaji(const Kayit &kayit);
    static QString iadeSorusu();
    static QString birakilamazMesaji();

private:
    MainState &m_state;
};
