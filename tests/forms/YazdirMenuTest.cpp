/*
 * Checks the drop-down of the print button, whose menu can be read although the button is disabled
 * before a sale is stored.
 */
#include "SaleWindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using YazdirMenuTest = SaleWindowFixture;

TEST_F(YazdirMenuTest, TheDropDownHoldsThePrintingItemsAndHidesTheDesignerBelowLevelTen)
{
    openWindow();
    auto *yazdir = find<QToolButton>(u"btnYazdir"_s);
    ASSERT_NE(yazdir, nullptr);
    EXPECT_EQ(yazdir->text(), u"Yazdır"_s);
    EXPECT_FALSE(yazdir->isEnabled()) << "nothing to print before the sale is stored";
    ASSERT_NE(yazdir->menu(), nullptr);
    QStringList items;
    for (QAction *action : yazdir->menu()->actions())
        items << action->text();
    // Hidden actions are in this list too, so "Tasarla" is expected here although the level-1
    // cashier does not see it.
    EXPECT_EQ(items,
        (QStringList {u"Önizle"_s, u"Dışarıya Aktar"_s, u"Tasarla"_s, u"Karti Bilet Gibi Yazdir"_s,
            u"VIP Kart Yazdır"_s}));
    EXPECT_FALSE(find<QAction>(u"miTasarla"_s)->isVisible());

    // Starting the sale again applies the new level.
    booth.state().FAdminLevel = 10;
    form->satisBaslat();
    EXPECT_TRUE(find<QAction>(u"miTasarla"_s)->isVisible());
    saveScreenshot(*yazdir->menu(), u"yazdir-menu"_s);
}

} // namespace
