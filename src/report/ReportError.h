#pragma once

#include "data/NeskError.h"

// A template that cannot be loaded or run: the text names the template file and the object at
// fault, so the person who maintains the templates knows where to look.
class ReportError : public NeskError
{
public:
    using NeskError::NeskError;
};
