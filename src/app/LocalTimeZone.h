#pragma once

// With TZ unset, the C library looks at /etc/localtime again on every local-time conversion:
// one file-system call for each date-time value read from the database, over half the time of
// opening a large result. Naming the same file in TZ lets it keep what it read; the zone and
// its daylight-saving rules stay the machine's. A TZ set by the user is left as it is.
void pinLocalTimeZone();
