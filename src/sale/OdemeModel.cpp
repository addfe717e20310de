/*
 * Presents the payment state as one table row. data reads directly from the state behind the
 * screen, and setData hands edits to Odeme, whose rules may alter or refuse a value and change
 * other columns with it. The model keeps no copy, so it announces the whole row as changed after
 * an edit and whenever the screen reports a change.
 */
#include "sale/OdemeModel.h"

#include "app/MainState.h"
#include "booth/SatisFormat.h"
#include "sale/SatisEkrani.h"

OdemeModel::OdemeModel(SatisEkrani &satis, QObject *parent)
    : QAbstractTableModel(parent)
    , m_satis(satis)
{
    // With the model as context object the connection ends when the model is destroyed.
    connect(&satis, &SatisEkrani::degisti, this,
        [this] { emit dataChanged(index(0, 0), index(0, ColumnCount - 1)); });
}

int OdemeModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children, so a valid parent gets zero rows.
    return parent.isValid() ? 0 : 1;
}

int OdemeModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OdemeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const OdemeDurumu &o = m_satis.state().odeme;
    // Editors receive the bare number, views the formatted text.
    const auto amount = [role](double value) {
        return role == Qt::EditRole ? QVariant(value) : QVariant(SatisFormat::odeme(value));
    };
    switch (Column(index.column())) {
    case DOVIZKODU:
        return o.dovizKodu;
    case txtCurrNakit:
        return amount(o.txtCurrNakit);
    case txtNakit:
        return amount(o.txtNakit);
    case txtKKarti:
        return amount(o.txtKKarti);
    case txtDiger:
        return amount(o.txtDiger);
    case txtParaUstu:
        return amount(o.txtParaUstu);
    case TAKSITSAYISI:
        // No choice yet is an empty value, distinct from a count of zero; setData turns a null
        // value back into no choice.
        return o.taksitSayisi ? QVariant(*o.taksitSayisi) : QVariant();
    case ColumnCount:
        break;
    }
    return {};
}

bool OdemeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    Odeme &odeme = m_satis.odeme;
    bool ok = true;
    // The conversion runs for any column, but only the amount columns look at ok: a currency code
    // fails it and is still a valid edit.
    const double amount = value.toDouble(&ok);
    switch (Column(index.column())) {
    case DOVIZKODU:
        odeme.setDovizKodu(value.toString());
        break;
    case txtCurrNakit:
    case txtKKarti:
    case txtDiger:
        if (!ok)
            return false;
        odeme.setAlan(index.column() == txtCurrNakit ? Odeme::Alan::CurrNakit
                : index.column() == txtKKarti        ? Odeme::Alan::KKarti
                                                     : Odeme::Alan::Diger,
            amount);
        break;
    case TAKSITSAYISI:
        odeme.setTaksitSayisi(value.isNull() ? std::nullopt : std::optional<int>(value.toInt()));
        break;
    // txtNakit and txtParaUstu are derived by Odeme, so they cannot be written here.
    default:
        return false;
    }
    // Returning true means the edit was passed on, not that it was accepted. After a refusal this
    // signal makes views read the value the state really holds.
    emit dataChanged(this->index(0, 0), this->index(0, ColumnCount - 1));
    return true;
}

Qt::ItemFlags OdemeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // These columns must match the ones setData accepts, or a view would open an editor whose
    // result is refused.
    switch (index.column()) {
    case DOVIZKODU:
    case txtCurrNakit:
    case txtKKarti:
    case txtDiger:
    case TAKSITSAYISI:
        result |= Qt::ItemIsEditable;
        break;
    default:
        break;
    }
    return result;
}
