#include "SpotModeBracket.h"

#include "EditionRules.h"
#include "ReplyReader.h"

SpotModeBracket::SpotModeBracket()
{
    if (!ReplyReader::isConnected())
        return;
    // A model that does not read is taken as one with a spot screen: opening
    // it on an instrument without one changes nothing.
    if (EditionRules::hasSpotScreen(EditionRules::askModel()))
        ReplyReader::ask(QStringLiteral("menu go spotopen"));
}

SpotModeBracket::~SpotModeBracket()
{
    if (ReplyReader::isConnected())
        ReplyReader::ask(QStringLiteral("menu go home"));
}
