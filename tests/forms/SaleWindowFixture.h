#pragma once

#include "app/ui/TMainForm.h"
#include "support/BoothFixture.h"

#include <QAbstractButton>
#include <gtest/gtest.h>
#include <memory>

class SimulatorProcess;

// The main window of booth 12 on the park database of this binary, a level-1 cashier logged
// in, laid out as on the screen without the login of a real show. With a simulator the
// booth's register is that process, which knows cashier 1.
class SaleWindowFixture : public ::testing::Test
{
protected:
    void openWindow(const SimulatorProcess *register_ = nullptr);

    template<typename T>
    T *find(const QString &name)
    {
        T *widget = form->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void click(const QString &name) { find<QAbstractButton>(name)->click(); }

    BoothFixture booth;
    std::unique_ptr<TMainForm> form;
};
