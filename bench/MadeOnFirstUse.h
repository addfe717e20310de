#pragma once

#include <QCoreApplication>

// The one T of a benchmark executable, made at its first use and deleted before the
// application that runs it goes (a window must not outlive its application).
template<typename T>
T &madeOnFirstUse()
{
    static T *instance = nullptr;
    if (!instance) {
        instance = new T;
        qAddPostRoutine([] { delete instance; });
    }
    return *instance;
}
