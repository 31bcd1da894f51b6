#pragma once

// The user profile of the instrument benchmarks: the simulator's first
// profile with copies of its basic tool added on the main-screen pages until
// it holds the tools asked for, under the bench's name.

#include "InstrumentSource.h"
#include "Tool.h"
#include "UserProfile.h"

namespace BenchUserProfile {

inline bool make(InstrumentSource& instrument, UserProfile& profile, int tools, const QString& name)
{
    if (!instrument.DidGetUserProfile(profile, QStringLiteral("Default")) || profile.tools.isEmpty())
        return false;
    Tool basic;
    for (const Tool& tool : profile.tools)
        if (tool.getToolType() == Tool::E_Basic)
            basic = tool;
    for (int position = 6; position <= 17 && profile.tools.size() < tools; ++position) {
        if (profile.tools.contains(position))
            continue;
        Tool tool = basic;
        tool.setLabel(QStringLiteral("Tool %1").arg(position));
        profile.tools.insert(position, tool);
    }
    profile.setName(name);
    return profile.tools.size() == tools;
}

} // namespace BenchUserProfile
