#pragma once

// The report templates name Windows faces (Arial, Times New Roman, Courier New). Left to the
// machine's font configuration, each Linux booth draws them with whatever it has installed,
// and tickets change their look and line breaks from one booth to the next. Called before the
// application object exists, this adds rules to the process's own fontconfig set-up: the three
// faces are always drawn with Liberation 2, which is made with their metrics, and no other
// font by those names (nor another copy of Liberation) is seen. Without Liberation 2 on the
// machine, the machine's own mapping stays.
void useReportFonts();
