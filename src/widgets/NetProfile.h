#pragma once
// The "system/netprofile" setting of config.ini, which sizes the captions of table
// buttons. A table reads it once per fill and hands it to every row's buttons.

class NetProfile
{
public:
    // Reads the setting afresh; a missing key reads 0.
    static int read();
};
