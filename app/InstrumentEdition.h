#pragma once

// What a connection found out about the instrument's edition, for the
// instrument user-profile page: the entry edition lacks the account, colour,
// function and enhanced-menu settings; the film edition lacks the M3
// measurement condition. A model that did not read may be any edition's:
// the page then changes none of the settings an edition may lack.
struct InstrumentEdition
{
    bool entryEdition = false;
    bool filmEdition = false;
    bool modelRead = true;
};
