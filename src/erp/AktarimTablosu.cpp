/*
 * Pairs each park view with its staging table; only the booth pair filters by application, only
 * the web pair normalises values.
 */
#include "erp/AktarimTablosu.h"

using namespace Qt::StringLiterals;

AktarimTablosu AktarimTablosu::nesk()
{
    return {u"VKAVRUPOL_NeskSatislari"_s, u"EBT_KASATONETSIS"_s, u"ZENTRIVO"_s, false};
}

AktarimTablosu AktarimTablosu::web()
{
    return {u"VKAVRUPOL_WebSatislari"_s, u"EBT_ASISTONETSIS"_s, QString(), true};
}
