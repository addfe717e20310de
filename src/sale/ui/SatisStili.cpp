/*
 * Sets the shared look of the sale pages directly on the widgets passed in: fonts, a style sheet,
 * number formats and a proxy style. The one shared state is the style instance behind genisOk(),
 * made on first use and reused by later calls, including those from aramaListesi().
 */
#include "sale/ui/SatisStili.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionComplex>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

class GenisOkStili : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget) const override
    {
        if (control == CC_ComboBox && (sub == SC_ComboBoxArrow || sub == SC_ComboBoxEditField)) {
            // In a box 200 pixels wide right() is 199, so the arrow covers x 159 to 198 and the
            // text field ends at 157, which keeps the two from overlapping.
            const QRect r = option->rect;
            if (sub == SC_ComboBoxArrow)
                return QRect(r.right() - 40, r.top() + 1, 40, r.height() - 2);
            QRect field = QProxyStyle::subControlRect(control, option, sub, widget);
            field.setRight(r.right() - 42);
            return field;
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
};

} // namespace

namespace SatisStili {

void yazi(QWidget *widget, int pixelSize, bool bold)
{
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    widget->setFont(font);
}

void toplamEtiketi(QPushButton *label)
{
    label->setStyleSheet(u"QPushButton { font-size: 26px; font-weight: bold; color: #1f4e79; "
                         "text-align: right; padding-right: 8px; border: 1px solid #b8c8dc; "
                         "border-radius: 4px; background: #f4f8fc; }"
                         "QPushButton:disabled { color: #9aa7b4; }"_s);
}

void genisOk(QWidget *widget)
{
    // setStyle() does not take ownership, so the shared style belongs to qApp. Its base is created
    // anew by name because QProxyStyle takes over the style it is given, and the application's own
    // must not change hands.
    static QPointer<GenisOkStili> style;
    if (!style) {
        style = new GenisOkStili(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    widget->setStyle(style);
}

void aramaListesi(QComboBox *combo, const QStringList &headers)
{
    auto *model = new QStandardItemModel(0, int(headers.size()), combo);
    model->setHorizontalHeaderLabels(headers);
    combo->setModel(model);
    // A single column keeps the combo's own list view; only a table view can show the further
    // columns and their headers.
    if (headers.size() > 1) {
        auto *view = new QTableView(combo);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setStretchLastSection(true);
        view->setMinimumWidth(460);
        combo->setView(view);
    }
    genisOk(combo);
}

void tutarAlani(QDoubleSpinBox *field)
{
    field->setDecimals(2);
    field->setRange(0, 99999999.99);
    field->setGroupSeparatorShown(true);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // valueChanged comes once the entry is finished, not for 1, 12 and 125 while 125 is being
    // typed.
    field->setKeyboardTracking(false);
    field->setMinimumHeight(36);
    yazi(field, 18);
}

} // namespace SatisStili
