/*
 * Defines the constructor and destructor of a class holding only enumerations.
 */
#include "UserProfileListValues.h"

UserProfileListValues::UserProfileListValues(QObject* parent)
    : QObject(parent)
{
}

UserProfileListValues::~UserProfileListValues() = default;
