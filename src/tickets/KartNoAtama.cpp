#include "tickets/KartNoAtama.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "tickets/BiletKartKayitlari.h"

#include <algorithm>

using namespace Qt::StringLiterals;

KartNoAtama::KartNoAtama(MainState &state, BiletKartKayitlari &kayitlar)
    : m_state(state)
    , m_kayitlar(kayitlar)
{
}

QString KartNoAtama::tekrarMesaji(const QString &kartNo)
{
    return u"Bu kartı zaten tanımladınız! Kart No :"_s + kartNo;
}

bool KartNoAtama::kartNoOku(int kartRow)
{
    return ata(kartRow, m_state.ReadCard());
}

bool KartNoAtama::ata(int kartRow, const QString &okunan)
{
    const QString kartNo = CanliKartNumarasi::duzenle(okunan);
    // An empty read would match every card still without a number and could blank a stored
    // card's number.
    if (kartNo.isEmpty() || kartRow < 0 || kartRow >= m_kayitlar.TKart.size())
        return false;
    if (std::any_of(m_kayitlar.TKart.cbegin(), m_kayitlar.TKart.cend(),
            [&](const TKartKaydi &k) { return k.KARTID == kartNo; })) {
        m_state.prompt.message(tekrarMesaji(kartNo));
        return false;
    }
    const QString guid = m_kayitlar.TKart[kartRow].GUID;
    Connection &db = m_state.connections.DB;
    try {
        Transaction islem(db);
        if (CanliKartNumarasi::baskasindaMi(db, kartNo, {guid})) {
            m_state.prompt.message(tekrarMesaji(kartNo));
            return false;
        }
        // Before the sale is stored no guest row has this UID and nothing changes; afterwards
        // the stored guest gets the number.
        if (!guid.isEmpty())
            db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET CARDNO = ? WHERE UID = ?"_s,
                {kartNo, guid});
        islem.commit();
    } catch (const NeskError &e) {
        m_state.prompt.error(u"Kart numarası kaydedilemedi: "_s + e.text());
        return false;
    }
    m_kayitlar.TKart[kartRow].KARTID = kartNo;
    if (m_kayitlar.degisti)
        m_kayitlar.degisti();
    return true;
}
