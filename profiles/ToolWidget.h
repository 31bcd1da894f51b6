#pragma once

// The tile of one tool in a tool container (an instrument screen or the tool
// box). So far only its kinds: the container it sits in and the data source
// its tool belongs to, which the tool configuration dialog is given.
class ToolWidget
{
public:
    // The kind of container a tile sits in.
    enum EToolWidgetType {
        E_DeviceScreen = 0,   // an instrument screen
        E_ToolBox = 1         // the tool box
    };

    // The data source a tool belongs to.
    enum EToolWidgetDataSource {
        E_LocalDatabase = 0,
        E_Instrument = 1
    };
};
