/*
 * Classifies fields and names the classes. FieldTypeOf derives a kind from a field's Qt value
 * type, its size and its auto-increment flag, and FieldTypeName turns a kind's number into the
 * enumerator's spelling. The name table is indexed by that number, so it must list the names in
 * the order of TFieldType.
 */
#include "data/ddset/FieldTypeName.h"

#include "data/RecordSet.h"

#include <array>

QString FieldTypeName(int code)
{
    // Sizing the array by the last enumerator makes a surplus name a compile error. A missing name
    // still compiles and leaves a null pointer at the end, and swapped names go unnoticed, so
    // change this table and the enumeration together.
    static constexpr std::array<const char *, ftSingle + 1> names = {"ftUnknown", "ftString",
        "ftSmallint", "ftInteger", "ftWord", "ftBoolean", "ftFloat", "ftCurrency", "ftBCD",
        "ftDate", "ftTime", "ftDateTime", "ftBytes", "ftVarBytes", "ftAutoInc", "ftBlob", "ftMemo",
        "ftGraphic", "ftFmtMemo", "ftParadoxOle", "ftDBaseOle", "ftTypedBinary", "ftCursor",
        "ftFixedChar", "ftWideString", "ftLargeint", "ftADT", "ftArray", "ftReference", "ftDataSet",
        "ftOraBlob", "ftOraClob", "ftVariant", "ftInterface", "ftIDispatch", "ftGuid",
        "ftTimeStamp", "ftFMTBcd", "ftFixedWideChar", "ftWideMemo", "ftOraTimeStamp",
        "ftOraInterval", "ftLongWord", "ftShortint", "ftByte", "ftExtended", "ftConnection",
        "ftParams", "ftStream", "ftTimeStampOffset", "ftObject", "ftSingle"};
    if (code < 0 || code >= int(names.size()))
        return {};
    return QString::fromLatin1(names[code]);
}

TFieldType FieldTypeOf(const FieldDef &field)
{
    // Tested before the switch, because an auto-increment column also has a plain integer type and
    // would otherwise come out as, for example, ftInteger.
    if (field.has(FieldDef::AutoIncrement) && field.isInteger())
        return ftAutoInc;
    switch (field.type.id()) {
    case QMetaType::QString:
        return field.size > 0 ? ftWideString : ftWideMemo;
    case QMetaType::QChar:
        return ftFixedWideChar;
    case QMetaType::Short:
        return ftSmallint;
    case QMetaType::UShort:
        return ftWord;
    case QMetaType::Int:
        return ftInteger;
    case QMetaType::UInt:
        return ftLongWord;
    // The enumeration has no unsigned 64-bit kind, so both signs share this one.
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::SChar:
    case QMetaType::Char:
        return ftShortint;
    case QMetaType::UChar:
        return ftByte;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::Float:
        return ftSingle;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    case QMetaType::QUuid:
        return ftGuid;
    default:
        return ftUnknown;
    }
}
