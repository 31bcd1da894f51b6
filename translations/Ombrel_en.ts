<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ombrel Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All rights reserved. </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccessLevelGuard</name>
    <message>
        <source>The instrument did not confirm its return to the user level: it may still be at the developer level. Disconnect the instrument and connect it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm its return to the user level: it may still be at the factory level. Disconnect the instrument and connect it again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccessLevelNotice</name>
    <message>
        <source>Instrument Access Level</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActiveFunctionSettingsForm</name>
    <message>
        <source>Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
max reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / 10%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddFromOtherSourceDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add From Other Patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add From Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tolerance(s) From Other Standards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tolerance(s) From Other Patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select One or More Tolerances to Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance Selection Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maximum number of eight Tolerances has already been selected for this Patch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationStandardChoiceDialog</name>
    <message>
        <source>Calibration Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VOKZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PEHT (former Morvex)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZUWN (former TesselKarnow)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the corresponding calibration standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply to all</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CharacterisationProcedure</name>
    <message>
        <source>Filter Position Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing To Calibrate...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Cal Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Calibration failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cal Complete Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration is not complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sequence %1 of %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a read-out value of %1, which no measurement gives: a read-out value is 0 or more and below %2, the detector&apos;s full count, at which it is saturated.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a read-out value of %1 where the calculation divides by it: below one count no light reached the detector.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a UV factor of %1, which no measurement gives: a UV factor is 0 or more and below %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run ends, and nothing is written to the instrument from this reading.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV factor read %1 again after the scan ratio was changed: the reading does not follow the measurement, so the scan&apos;s UV factor never matched the spot&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a reading of %1 and, asked for the same reading again, %2: a reading that does not repeat cannot be trusted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware version of the connected instrument could not be read, so the characterization was not run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument answered &quot;%1&quot; and, asked for the same reading again, &quot;%2&quot;: a reading that does not repeat cannot be trusted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>one value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a read-out of %1 and, asked for the same read-out again, one of %2: a reading that does not repeat cannot be trusted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument confirmed the setting &quot;%1&quot;, but read back it did not show the value sent: the run ends, and nothing more is measured or stored under that setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument confirmed the setting &quot;%1&quot;, but read back it gave no value, or two reads of it disagree: whether the instrument took the setting is not known. The run ends, and nothing more is measured or stored under that setting.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorDataViewButton</name>
    <message>
        <source>TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TVI</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorEntryDialog</name>
    <message>
        <source>Color Entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual Override</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Value Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Eruraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerances</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Tolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorLibrariesForm</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Erurary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy zuvid erurary %1 to new zuvid erurary with name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Erurary (*.cxf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Export Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Erurary does not contain any content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid erurary file error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid erurary file name must not exceed 60 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not add %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not change %1; it was kept as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 already holds a color named %2. Please choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is read only: its colors cannot be deleted or changed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorLibraryInstrumentReadAccessor</name>
    <message>
        <source>the instrument did not report its colours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument is no longer connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the read-only mark did not read, or two reads of it disagree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorSettingsForm</name>
    <message>
        <source>Color Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pass / Fail Indication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Averaging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Storage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substrate Compensation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default Tolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔLab Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>b</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔLCH Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current ΔE Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔDensity Limits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Δ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE*94 Constants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE 2000 Constants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ΔE CMC Constants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ink Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Ink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Ink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Ink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. Ink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colorimetric Measurement Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Densitometric Measurement Condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant / Observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D50/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D55/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D65/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D75/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F12/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D50/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D55/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D65/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D75/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F12/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Precision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal (#.##)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High (#.###)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom White Bases</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hue Error &amp; Grayness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Densities</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density &amp; L*a*b*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Trend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density &amp; L*C*h*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMY Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ink QC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance QC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Lab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1LCH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current%1E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Density</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Individual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Items marked in red are not compatible with the connected instrument. Please select another option.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorimetricPageWidget</name>
    <message>
        <source>Illuminant/Observer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CxfProcessor</name>
    <message>
        <source>The file %1 cannot be opened: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cached file %1 is damaged or was not written for this installation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is no valid CxF3 document: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quality-control tolerances of this file could not be read and were left out: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tolerances of this file could not be read and were left out: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataAccessor</name>
    <message>
        <source>the script %1 cannot be read (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the script %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 does not exist and cannot be created: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 for the database cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be created: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be created: the schema %2 failed: %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 is an empty file and holds no data. Remove it to let Ombrel Manager create a new database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is not a database of Ombrel Manager (it is no SQLite database).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 is damaged: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It records no release version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be used: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 cannot be used. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>before 1.4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database %1 could not be converted from release %2 to %3: %4 failed: %5. The file was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beginning the conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the job-template migration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>recording the release</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the scripts did not record release %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>saving the conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no script name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the database is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing Library ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is not a database of Ombrel Manager (it is the SQLite database of another program).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteableViewButton</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeltaDensityWidget</name>
    <message>
        <source>%1C %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1M %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Y %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1K %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DensityPageWidget</name>
    <message>
        <source>Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MinusPaper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wavelength            </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Value         </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceProfileDetail</name>
    <message>
        <source>Device Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Eruraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup User Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore User Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Press Enter to apply)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regional Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal Place Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument Output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remote Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retrieve Event Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Factory Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Firmware Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform Lamp Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perform UV Factor Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify UV Factor Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected instrument contains invalid serial number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Factor Characterization has already been completed on this instrument. Press Apply to perform this function again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Factor Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Factor Characterization aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current firmware version of the connected instrument is out of date and must be upgraded to the latest version in order to perform UV Factor Characterization.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Factor Characterization Completion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process completed successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization Aborted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This process will take approximately 40-45 minutes to complete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Lamp Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization Completion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process completed successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization has already been completed on this instrument. Press Apply to perform this function again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current firmware version of the connected instrument is out of date and must be upgraded to the latest version in order to perform Lamp Characterization.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>digits only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process failed: the instrument was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process failed: the instrument was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process did not start: the instrument did not grant access at the factory level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process did not start: the instrument was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process did not start: the instrument did not grant access at the factory level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process did not start: the instrument was disconnected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process did not start: the instrument did not confirm access at the factory level, so the access was taken back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process did not start: the instrument did not confirm access at the factory level, so the access was taken back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process did not start: the record of the characterizations done before could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process did not start: the record of the characterizations done before could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV Factor Characterization process ran to its end, but the instrument did not confirm that it recorded the characterization as completed, and its record could not be read back: whether it holds that record is not known.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization process ran to its end, but the instrument did not confirm that it recorded the characterization as completed, and its record could not be read back: whether it holds that record is not known.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceScreenWidget</name>
    <message>
        <source>Add a tool to this screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormListWidget</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export this item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename this item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate this item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Read Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mark this item as Read Only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FunctionSettingsForm</name>
    <message>
        <source>Function Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing Plate Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yule-Nielsen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plate Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Tint Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Tint Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Tint Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Gray Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Gray Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Gray Patch (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Indices Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Index 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Index 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Index 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper Index 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formula</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Strength</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calculation Method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colorant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metamerism</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D50/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D55/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D65/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D75/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F12/2°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D50/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D55/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D65/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>D75/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F7/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F11/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F12/10°</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reflection Graph</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y-Axis Range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 .. 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 .. 100%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best Match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing Press</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper QC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMY Balance Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance (D)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance QC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Characteristics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scale Graduation (%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>25</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Density</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMYK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CMYK + Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TVI Table Setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density/TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Coated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncoated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TVI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Murray-Davies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCTV(ISO 20654)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preucil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brunner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ritz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Positive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Negative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flexo/Gravure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellowness E313-Opteline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellowness E313-98</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellowness E313-05</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellowness D1925</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteness E313-Opteline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteness E313-98</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteness E313-05</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteness Berger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whiteness Stensby</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Textile Dye</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralLibrariesForm</name>
    <message>
        <source>Invalid file type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import not supported for file type %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum number of items reached. Please free up some space on the device first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Erurary may not contain Kolvane Colors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Object %1 already exists in the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to overlay the existing data with this data?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not meet the requirements for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid File. Import of %1 Cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list of the %1 could not be read, so %2 was not copied. Check the connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list of the %1 could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device did not report how much space it has left, so nothing was copied. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy cancelled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralListDetailform</name>
    <message>
        <source>listDecorationWidgetName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>detailDecorationWidgetName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plusMinusDetailButtonBoxName</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete this item?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete these items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All items have been selected for deletion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you really want to delete all items?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not every %1 could be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 with same name already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Selected Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item Rename:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; could not be renamed to &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; could not be duplicated as &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export not supported!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once read only is activated, it is not possible to go back. You will need to copy the %1 to make further changes. Do you want to set this %2 as read only?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Read Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; could not be set read only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error occurred when attempting to add %1 %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Job Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detail View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grid View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A %1 named %2 already exists. The imported %1 is stored as %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 name should not exceed %2 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter %1 Name (Maximum of %2 characters)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s list of the %1 items could not be read, so what it holds is not shown. Check the connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 does not exist. Choose another folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file name is too long: it takes %1 bytes, and a file name here can take at most %2. A shorter name is proposed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the list from the instrument again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s list of the %1 items could not be read: what it holds is not shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; was sent to be deleted, but the instrument did not tell whether it still holds it: its deletion is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 was sent to be deleted, but the instrument&apos;s list could not be read: the deletion is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; was sent to be set read only, but the instrument did not tell its mark: the mark is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; was sent to be deleted, but the instrument&apos;s answers on whether it still holds it disagreed: its deletion is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every %1 was sent to be deleted, but two reads of the instrument&apos;s list disagreed: the deletion is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; was sent to be set read only, but two reads of its mark disagreed: the mark is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HeadPosition</name>
    <message>
        <source>The instrument did not answer when asked for the position of its head.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpBrowser</name>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentColorLibraryItemModel</name>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentJobTemplateItemModel</name>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentLibraryReader</name>
    <message>
        <source>Reading the library %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The read of the library %1 from the instrument was cancelled: nothing of it was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the job template %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The read of the job template %1 from the instrument was cancelled: nothing of it was kept.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentListModel</name>
    <message>
        <source>M0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M0 - No-Filter, UV included</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M1 - Daylight, D50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M2 - UV Cut Filter, UV excluded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M3 - Polarization Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentOverwrite</name>
    <message>
        <source>The library %1 was not copied. %2 The library %1 on the instrument was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied: none of its colours holds colour data the instrument can keep (%2). The library %1 on the instrument was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 on the instrument could not be read, so it was not replaced. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 on the instrument could not be removed, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was disconnected while the library %1 was replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of %1 was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous library %1 was written back to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous library %1 could not be written back to the instrument; it is kept in the local database as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 on the instrument could not be read, so it was not replaced. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 on the instrument could not be kept in the local database, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 on the instrument could not be prepared to be written back, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 could not be prepared for the transfer. The job template %1 on the instrument was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 on the instrument could not be removed, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was disconnected while the job template %1 was replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 was not copied. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous job template %1 was written back to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous job template %1 could not be written back to the instrument; it is kept in the local database as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous user profile %1 is kept in the local database as %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous user profile %1 could not be stored in the local database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 on the instrument could not be kept in the local database, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be kept in the local database, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not show whether the library %1 was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not show whether the job template %1 was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It could not be marked read-only again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous library %1 could not be written back to the instrument, nor stored in the local database; it is kept in the file %2, and the next start of the program puts it in the local database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 on the instrument could not be read, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 on the instrument could not be read, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The replacement of the %1 %2 was cancelled while the one on the instrument was read: it was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replacing the library %1 on the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading back the library %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing the library %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back the library %1 on the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replacing the job template %1 on the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>job template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removing the job template %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading back the job template %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back the job template %1 on the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentReadBack</name>
    <message>
        <source>the library %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the job template %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the job %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the user profile %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not tell what it holds of %1, so the copy is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not list %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument holds %1 of the %2 colours of %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the colour %1 of %2 as it was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold %1 as read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument holds %1 as read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument holds %1 of the %2 patches of %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the tool %1 of %2 as it was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument holds %1 tools in %2, which was sent with %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the tolerances of patch %1 of %2 as they were sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the setting %1 of %2 as it was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the setting %1 of the tool %2 of %3 as it was sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads of what the instrument holds of %1 disagreed, so the copy is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentSelection</name>
    <message>
        <source>the job template %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument did not select %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument reports %1 as selected, not %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument did not tell whether it selected %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstrumentSource</name>
    <message>
        <source>Backup instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not start the operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not start the operation: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not report its version, so the Job Template Configuration could not be checked against it. Check the connection and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Template Configuration is set up with a Colorimetric Measurement Condition of M3. Connected instrument does not fully support this setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Template Configuration is set up with a Densitometric Measurement Condition of M3. Connected instrument does not fully support this setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour libraries cannot be read from the instrument here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job templates cannot be read from the instrument here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not report the colours of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 on the instrument does not hold the colours of the cloud library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resetting Kolvane Content %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was disconnected while %1 was marked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not mark the colour %1 of %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 The partly written library %2 could not be removed from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not accept the library %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not complete the library %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transfer file %1 was not written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not take the transfer file. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not start the transfer. %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument refused &quot;%1&quot; for the colour %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no job template to copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not start the transfer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 could not be prepared for the transfer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a setting of the profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be read from the instrument: no answer to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument: %2 was not accepted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The profile of that name that was there before was restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The profile of that name that was there before could not be restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tool %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied: none of its colours holds colour data the instrument can keep (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These colours of %1 hold no colour data the instrument can keep and were not copied: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be kept before it was replaced, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be removed, so it was not replaced. The user profile %1 on the instrument was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument made the user profile %1 for it, which could not be removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the instrument was lost while the user profile %1 was written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not select the library %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not select the new library %1, so no colour was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s list of user profiles could not be read, so the user profile %1 was not written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be read whole (no readable answer to &quot;%2&quot;), so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument, and what the instrument holds of it could not be told (no readable answer to &quot;%2&quot;).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument does not hold the colours of %1 marked as cloud colours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it refused the stop: the operation may still be running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it refused the stop (%1): the operation may still be running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its answer to the stop was lost: the operation may still be running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its answer to the stop did not read: the operation may still be running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The part that was written was removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s answer to the start of the operation was lost: it may have started. It was told to stop, and %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave an unexpected answer to the start of the operation: it may have started. It was told to stop, and %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was told to stop, and %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile name &quot;%1&quot; is longer than %2 characters or holds a character the instrument does not take, so nothing of the user profile was written to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not show whether it holds a user profile %1, so the user profile %1 was not written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be read, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not show whether the user profile %1 was removed, so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it confirmed that nothing runs any longer: the operation was stopped, or had already ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You cancelled the operation before it was complete. The instrument was told to stop, and %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument: after &quot;UserProfile Set New&quot;, its list of user profiles did not show a new one. Whether the instrument made a user profile for it, and which one, is not known: no user profile is removed, now or when the instrument is connected again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 was sent to be marked read-only, but the instrument did not tell its mark: the mark is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was disconnected while the library %1 was copied: whether it holds the library is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the instrument goes on, it may still write a backup to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument refused the start of the operation, but did not say that nothing runs: it may have started. It was told to stop, and %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 was sent to be marked read-only, but two reads of its mark disagreed: the mark is not confirmed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied: there was no answer to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied: there was no readable answer to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 was not copied: the instrument did not tell what it holds of it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was no answer to &quot;%1&quot; for the colour %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was no readable answer to &quot;%1&quot; for the colour %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm &quot;%1&quot; for the colour %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument: there was no answer to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be read from the instrument: it read otherwise each time it was read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s features could not be read when it was connected; connect it again to read them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument reported the backup as complete, but the file at %1 is as it was before and no new backup was kept: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument reported the backup as complete, but no backup was kept at %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file at %1 is as it was before and no new backup was kept: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No backup was kept at %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing the library %1 to the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the library %1 was cancelled: the part already written was removed from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the library %1 was cancelled, and the part already written could not be removed from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading back the library %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing the job template %1 to the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the job template %1 was cancelled. The instrument was told to stop, and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading back the job template %1 from the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading user profile %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The read of the user profile %1 was cancelled: nothing of it was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be read from the instrument: it holds a CIEL*a*b* quick tool, and whether the instrument keeps it could not be told.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be read from the instrument: two answers to &quot;%2&quot; disagreed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing user profile %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading user profile %1 on the instrument ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the user profile %1 was cancelled. The user profile %1 on the instrument was left as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be read whole (two answers to &quot;%2&quot; disagreed), so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument could not be read whole (it holds a CIEL*a*b* quick tool), so it was not replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be written to the instrument: the instrument&apos;s model could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the user profile %1 was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument no longer lists the user profile %1, which it held before: a step of the write may have renamed or cleared it, so nothing more was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Putting back user profile %1 ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool in slot %1 of the user profile %2 could not be read from the instrument: it read otherwise each time it was read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool in slot %1 of the user profile %2 could not be read from the instrument: no readable answer to &quot;%3&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument holds no tool in slot %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings of the user profile %1 could not be read from the instrument: they read otherwise each time they were read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings of the user profile %1 could not be read from the instrument: no readable answer to &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 was not marked read-only: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not select the new library %1, so no colour was written: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InternalFactoryRestore</name>
    <message>
        <source>Firmware Restore Not Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not allow the restore of its factory settings to start. Reconnect the instrument to try again, or contact Morvex Application Support.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobForm</name>
    <message>
        <source>Job/Project</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy job %1 to new job with name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New job name already in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These jobs could not be added to the %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Name must not exceed %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These jobs could not be added to the %1, which already holds as many jobs as it can take (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These jobs were sent to the %1, but its list of jobs could not be read to confirm that they were added: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These jobs could not be added to the %1, which already holds a job of the same name: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These jobs were sent to the %1, but two reads of its list of jobs disagreed, so it is not confirmed that they were added: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobLibrariesForm</name>
    <message>
        <source>Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy job template %1 to new job template with name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Library (*.cxf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Export Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Template does not contain any content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 could not be stored. The stored version is unchanged; your changes are still in the builder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplateBuilderDialog</name>
    <message>
        <source>Job Template Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplateColorEntryDialog</name>
    <message>
        <source>Add From Other Patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C(Cyan)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M(Magenta)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y(Yellow)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K(Black)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerances Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The patch&apos;s data no longer allow a density tolerance: its density tolerances were removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select Color Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please Select Solid One and Solid Two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>K</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This job template already holds a solid named %1. Please choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplateConfigurationDialog</name>
    <message>
        <source>Job Template Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tint %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These Settings provide parameter values for Color Values and Tolerances, so any changes here affect all existing and future Patches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant / Observer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colorimetric Measurement Condition:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Densitometric Measurement Condition:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density White Base:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplateControlForm</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colorimetric Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Illuminant / Observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tint </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Densitometric Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overprints</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Overprint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <comment>Help</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MinusPaper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patches Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These patches no longer fit the template and were taken out, with their values: %1. Cancel leaves the stored job template as it was.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Paper First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup Tint Percentages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Solids First</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add One More Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setup Gray Balance Percentages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gray_%1%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximum Solids</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Maximum Number of Solids Has Been Reached for this Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Paper</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplateInstrumentReadAccessor</name>
    <message>
        <source>the instrument did not report the template&apos;s type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument did not report the configuration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument did not report the patches.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument is no longer connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a measurement condition.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a percentage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the read-only mark did not read, or two reads of it disagree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a word the instrument gives here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the job template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobTemplatesUpdateDialog</name>
    <message>
        <source>Job Template Update Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Template files update in progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Abort to terminate update process.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network not accessible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n entries were not unpacked because of their names or kind.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entries could not be written.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Job Template Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n job-template files were unpacked into %1.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Download Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Job Template Update File was not found at the specified location. Contact Morvex Customer Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No job-template server is configured.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KolvaneDialog</name>
    <message>
        <source>Kolvane libraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palettes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No cloud service is configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brand Owner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Substrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workflow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Cache</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kolvane Error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KolvaneDownloader</name>
    <message>
        <source>Generic error from database layer (actual error text given in ErrorText) 
Call Kolvane support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error encoding password 
Call Kolvane support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database connection error (database name given in ErrorText) 
Call Kolvane support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User requires password change (a new password has been issued) 
User needs to log on to KV portal and set a new password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User&apos;s registration not approved (user has registered but Kolvane support have not yet authorized the registration) 
Call Kolvane support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User is locked out 
This is usually due to too many failed sign-on attempts. The user can go through the password reset procedure on the web portal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid identification 
User must either enter the correct values or use the password reset procedure on the web portal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not authorized 
User is not authorized to the chosen option. Contact Kolvane support to purchase additional features.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect entity specified. 
User has requested an entity which doesn&apos;t exist or isn’t exposed by the web service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only one palette or library can be selected. 
A CXF file can only contain one library or palette so one of GUID, LibraryOID or PaletteOID must be selected (multiple selections also not permitted).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LabLchPageWidget</name>
    <message>
        <source>Illuminant/Observer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an illuminant/observer for %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LampCharacterization</name>
    <message>
        <source>Measure Scan Data Sequence %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will now measure data for %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cool Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cool Down...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIELAB dE Calculation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lamp Characterization Validation Failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Lamp Characterization procedure failed due to a dE value of %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Filter/Polarizer switch needs to be set to the %1 position in order to continue with the Lamp Characterization procedure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument Temperature Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The current temperature of your instrument is %1%2. The temperature must not exceed 30%3. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Position Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place instrument on flat surface with target base open and in the up position.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Gain Mode Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting to Auto Gain Mode failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Read Position Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing Scan Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place instrument on flat surface with the target base open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scanning...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warm Up Scan...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Storing Compensation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Processing Scan Data for %1, %2 - %3 Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Calculating Scan Data for %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M3 Scan Compensation %1 part 1 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M3 Scan Compensation %1 part 2 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M2 Scan Compensation %1 part 1 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M2 Scan Compensation %1 part 2 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M1 Scan Compensation %1 part 1 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Now Loading M1 Scan Compensation %1 part 2 of 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting the Lamp Characterization...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryDBReadAccessor</name>
    <message>
        <source>Preparing Library ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryDBWriteAccessor</name>
    <message>
        <source>Importing Zuvid Erurary ...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LibraryInstrumentReadAccessor</name>
    <message>
        <source>Preparing Library ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument is no longer connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading %1 from the instrument failed at &quot;%2&quot;: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the count &quot;%1&quot; is not a number from 0 to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an index and a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a spectrum of %1 values; %2 are needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not hold three values.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the name is longer than %1 characters or holds control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument&apos;s answer did not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument did not answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a list of numbers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a flag.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a word the instrument gives here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument holds a colour at position %1, past the count it reported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a GUID.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument answered &quot;%1&quot;, then &quot;%2&quot;, then otherwise again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>patch %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>colour %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument reports %1 as selected, not %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Morvex Ombrel™ Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZUVID ERURARIES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JOB TEMPLATES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JOB/PROJECT NAMES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USER PROFILES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INSTRUMENT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deviceButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Zuvid Erurary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a Zuvid Erurary into the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a Job Library into the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import User Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a User Profile into the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subscribe to Kolvane Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import a Kolvane Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create User Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new User Profile in the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database Conversion Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Database Conversion did not complete successfully. The application will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These libraries could not be added to the database:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Firmware on the connected instrument was recently updated. You are advised to perform Restore User Settings found on the Instrument Screen Summary Tab.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect Device to USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Filesystem Corruption Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument has detected a problem with its factory settings. They will be restored from an internal backup, but all user settings will be defaulted. Click Ok to proceed or Abort to terminate Ombrel Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Backup Does Not Exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal firmware backup was not found on instrument. Contact Morvex Application Support. Ombrel Manager will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Corruption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal firmware backup restore has failed. Contact Morvex Application Support. Ombrel Manager will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Firmware on the connected instrument needs to be updated. Click OK to launch the Firmware Update Utility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Version Is Not Compatible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morvex Ombrel%1 Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument Not Restarted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The factory settings of the instrument were restored, but it did not restart. It is shown as it is now; disconnect it and switch it off and on to complete the restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not an Ombrel Manager Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database file is not an Ombrel Manager database. It was left unchanged. The application will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unfinished User Profile Removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interrupted Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the library %1 to the instrument was interrupted when the program ended. The previous library %1 is kept in the local database as &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the job template %1 to the instrument was interrupted when the program ended. The previous job template %1 is kept in the local database as &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the user profile %1 to the instrument was interrupted when the program ended. The previous user profile %1 is kept in the local database as &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s firmware version could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy of the library %1 to the instrument was interrupted when the program ended. The previous library %1 could not be stored in the local database; it is kept in the file &quot;%2&quot;, and the next start of the program puts it in the local database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The program ended while the user profile %1 was written to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the instrument was lost while the user profile %1 was written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The unfinished user profile %1 was removed from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument may have made a user profile for it, but which one cannot be told, so none was removed. New on the instrument since then, and kept: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 on the instrument now holds what was not written to it, so it was kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What the instrument holds of it could not be read, so nothing was removed; it is looked at again at the next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The previous user profile %1 is kept in the local database as &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Backup Not Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether the instrument holds an internal firmware backup could not be read: nothing was formatted or restored. Reconnect the instrument to try again, or contact Morvex Application Support.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ManualEntryDialog</name>
    <message>
        <source>Enter Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ManualUpdateCheck</name>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No software update server is configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No firmware update server is configured.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not report its firmware version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementPoll</name>
    <message>
        <source>No Instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measure %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MeasurementReader</name>
    <message>
        <source>The instrument sent unusable values for %1; they were not stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument sent no density value; nothing was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not report its model; nothing was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument gave a density of %1 and, asked again for the same measurement, %2; a density that does not repeat was not stored.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeList</name>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Ombrel::ColorLibraryFile</name>
    <message>
        <source>%1 could not be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job template is not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid standards exist in Zuvid Erurary import file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only Geometries of 0/45 and 45/0 are supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain a valid Color Specification for it&apos;s Spectral Color Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the spectrum could not be converted from the calibration standard %2 to VOKZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain a valid Color Specification for it&apos;s Tone Value Color Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain a valid Color Specification for it&apos;s LAB Color Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain a valid Color Specification for it&apos;s LCH Color Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain a valid Color Specification for it&apos;s Density Color Values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 does not contain any Color Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 makes a file larger than %2 MB, more than can be imported again; it was not exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds a value that is not a finite number (NaN or INF); the colour is not imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: the wavelength increment %2 of its spectrum is not usable; the colour is not imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library %1 could not be exported to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ombrel::JobTemplateFile</name>
    <message>
        <source>The job template %1 makes a file larger than %2 MB, more than can be imported again; it was not exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template %1 could not be exported to %2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Ombrel::LibraryFileManager</name>
    <message>
        <source>Loading Zuvid Erurary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Zuvid Erurary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Kolvane Library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Post Processing Job Template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Template</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Americas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Asia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Kolvane server address is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Kolvane server address &quot;%1&quot; is not an https address.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for software updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for firmware updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kolvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>ProxyCredentialsDialog</name>
    <message>
        <source>Proxy Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter user name and password of the proxy server</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Colours shown on screen may not match the printed Kolvane colour standards. Check each colour against a current Kolvane colour guide before it is used in production. Kolvane%2 and the other Kolvane marks are trademarks of Morvex. Copyright %1 Morvex. </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>M0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M0 - No-Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M1 - Daylight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M2 - UV-Cut Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M3 - Polarization Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO Status A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO Status E</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO Status I</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO Status M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISO Status T</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morvex Status G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spectral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MinusPaper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown White Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density(Spectral)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No valid standards exist in Zuvid Erurary import file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid erurary is not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tolerance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patch Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ombrel Driver Loading Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Ombrel Driver did not load properly due to the following error: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tools could not be stored in the local database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools import(*.qjbt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown Gain</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QProgressDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QStyledItemDelegate</name>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>24 Hour Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 Hour Format AM/PM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zuvid Eruraries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Job Templates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Patches</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(set)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Board Update Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your instrument needs to be updated at Morvex before the Scan feature can be activated. Please contact our service administration team by issuing an RMA at </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify that the instrument is in the fully open position and not locked. Then click &apos;OK&apos; to Calibrate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration Successful.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There was a problem during calibration.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup Reminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morvex strongly recommends that you backup your instrument at this point. Click OK to perform backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restoring factory settings will return the instrument back to default settings as delivered from the factory. All custom User Profiles and Tools will be erased as well as any Zuvid Eruraries, Job Templates and any stored readings. Press OK to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore to factory settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restored to factory settings. Please wait for the instrument to perform its power-on cycle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument could not be restored to factory settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morvex Ombrel%1 Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Instrument Backup File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was not backed up.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was backed up to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All content of the instrument will be replaced by the backup. Press OK to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was not restored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was restored from %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Diagnostics Test:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event log:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Firmware Restore Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal Firmware Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This procedure will completely reset your instrument back to factory default settings and reload the latest factory backup file that is stored on your instrument.  All data and settings (including any user changes settings) will be deleted and reset back to factory condition.  In order to proceed please contact your local Morvex support or service center to receive the password. Press OK to continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Corruption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Internal firmware backup restore has failed. Contact Morvex Application Support. Ombrel Manager will now exit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument Not Restarted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The factory settings of the instrument were restored, but it did not restart. Disconnect it and switch it off and on to complete the restore.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All samples stored for jobs will be permanently deleted from the instrument. Press OK to confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All samples deleted from instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security password setting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must enter a security password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set security password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security password updated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regional Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the new security password: it may not have been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not run the diagnostics test.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The event log could not be read from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the new regional setting: it may not have been changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the deletion: its samples may not have been deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report of the diagnostics test could not be read from the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(could not be read)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Feature</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the restore to factory settings: it may have been restored, and its profiles, tools, libraries, job templates and readings erased. Please wait for the instrument to perform its power-on cycle, then check its content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore not confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the end of the restore: it may have been restored from %1, in part or in whole. Check the instrument&apos;s content.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not report whether its scan feature is activated: Lamp Characterization and UV Factor Characterization are not available until it does. It is asked again each time this page or its Maintenance tab is opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm the end of the backup, but the new backup file at %1 is a whole backup file: it may be a complete backup. The firmware version was not recorded with it: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was backed up to %1, but its firmware version could not be read, so the instrument did not record it with the backup: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was backed up to %1, but the instrument did not confirm that it recorded the firmware version of the backup: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was backed up to %1, but the instrument refused to record the firmware version of the backup: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument was backed up to %1, but the instrument did not record the firmware version of the backup: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument will ask for a backup again at its next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the instrument holds a record of a backup of this firmware, so it will not ask for a backup at its next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>whether the instrument will ask for a backup again at its next connection is not known: its backup record could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument may have been restored from %1, in part or in whole. Check the instrument&apos;s content.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RepeatedColorNames</name>
    <message>
        <source>%1 is now %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The zuvid erurary %1 holds several colors of one name. To keep every color, the later ones were renamed:
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RepeatedSolidNames</name>
    <message>
        <source>%1 is now %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 is now %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The job template holds several solids of one name or several tints of one name under one solid. To keep every patch and measurement, the later ones were renamed:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScreenCaptureDialog</name>
    <message>
        <source>Remote Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy to Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save screen capture file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The screen capture could not be saved to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printing is not available: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecondStartBox</name>
    <message>
        <source>Can&apos;t start more than one instance of the application.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SimpleCryptDevice</name>
    <message>
        <source>The last block could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A block could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stream ends inside a block length.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A block length is out of range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The stream ends inside a block.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A block does not decipher.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A short block is followed by more data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SoftwareUpdateDialog</name>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New version available !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Release Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No update available !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware Reflash Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click OK to Proceed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update information could not be retrieved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New %1 version available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Firmware Download File was not found at the specified location. Contact Morvex Customer Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The download could not be stored as %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morvex Ombrel Manager will be closed and the new version will be installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The firmware loader %1 could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The installer package %1 could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installation Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update was not installed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectralTableWidget</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Reflectance Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Reflectance Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear this cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all cells</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Copy Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number: nothing was pasted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough cells to hold all Reflectance Elements</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TintOverprintTolerancesWidget</name>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1TVI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Trapping</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToleranceDialog</name>
    <message>
        <source>Tolerance Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1density</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1TVI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Trapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G7Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Function Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measurement Condition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToleranceSelectionDialog</name>
    <message>
        <source>Tolerance Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the tolerance of the imported color standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the tolerance that was previously specified for this standard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use no tolerance</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToleranceViewButton</name>
    <message>
        <source>Spread %1, M%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1Trapping %2, M%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G7Gray, %1°, M%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToneValuePageWidget</name>
    <message>
        <source>Murray-Davies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yule-Nielsen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCTV(ISO 20654)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value Increase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tone Formula</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolBoxWidget</name>
    <message>
        <source>Tool Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a tool to the tool box</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolConfigurationDialog</name>
    <message>
        <source>Tool Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active Functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolContainerWidget</name>
    <message>
        <source>Export Tool(s) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tool Export (*.qjbt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Tools</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolFactoryDialog</name>
    <message>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jobs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Patch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PSO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan Color</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Tool</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolWidget</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete item from the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export item from the Local Database</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnfinishedUserProfile</name>
    <message>
        <source>Nothing of the user profile %1 was written to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the instrument is connected again, the user profile %1 is kept there if all its tools reached it, and removed otherwise.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All its tools were written: when the instrument is connected again, the user profile %1 is stored there and kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whether the instrument made a new user profile for it is not known: when the instrument is connected again, no user profile is removed, and those new on it are named.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What was written of it is removed when the instrument is connected again, unless the user profile there holds anything else by then.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserProfileFile</name>
    <message>
        <source>The file &quot;%1&quot; cannot be read: &quot;%2&quot; holds the value &quot;%3&quot;, which it cannot take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: it does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: it is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: it is larger than %2 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; is no user-profile or tool file: it does not begin with &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: it holds more than %2 tools.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: its &quot;%2&quot; is neither an enciphered nor a valid password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: &quot;%2&quot; is no menu position (%3 to %4).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: the tool line &quot;%2&quot; is not of the form Label_&lt;label&gt;_Type_&lt;type&gt;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The profile cannot be exported to &quot;%1&quot;: no key is set up to encipher its login password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The profile cannot be exported to &quot;%1&quot;: its login password cannot be enciphered.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; cannot be read: the label of %2 is longer than %3 characters or holds a control character.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserProfilesDetail</name>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credentials</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbers only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security Level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Color Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Function Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instrument</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beeper Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enhanced Main Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick Main Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>20 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>40 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>60 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <comment>security level</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <comment>security level</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <comment>security level</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right Handed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left Handed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <comment>audio volume</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <comment>audio volume</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <comment>audio volume</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile &quot;%1&quot; could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Density/TV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CIEL*a*b*</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be deleted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect tool setting. Please make another selection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tools could not be exported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tools could not be imported into the tool box.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool labelled &quot;%1&quot; was not copied to the instrument: its label is longer than %2 characters or holds a control character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be read from the instrument, so it was not copied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings of the user profile %1 could not be read from the instrument, so no tool was made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be read from the instrument, so the change was not written to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool &quot;%1&quot; could not be read from the instrument, so it was not moved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserProfilesForm</name>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile %1 or a Tool within this profile contains a setting which is not supported by the connected instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile %1 or a Tool within this profile contains a setting which is not supported by the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import User Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile %1 could not be stored in the %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy settings of user profile %1 to new user profile with name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User (*.qjb)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New user profile name already in use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile name &quot;%1&quot; holds a control character (a tab, a line break or any other), which the instrument does not take.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The tool at position %1 of the user profile %2 has the label &quot;%3&quot;, which is longer than %4 characters or holds a control character. Nothing of the user profile was copied to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1. Name of the user profile imported from %2:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user profile name &quot;%1&quot; is longer than %2 characters or holds a control character, which the instrument does not take. Nothing of the user profile was copied to the instrument.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile Name must not exceed %1 characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile Name must not hold a control character (a tab, a line break or any other)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the user profile imported from %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile Name must not be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s list of user profiles could not be read, so the user profile %1 was not copied to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the instrument was lost while the user profile %1 was copied to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s model could not be read when it was connected, so the account, colour settings, function settings and enhanced main menu of its user profiles cannot be changed here. Connect the instrument again to read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Profile %1 could not be read from the %2, so it was not copied.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UvScanRatioRestore</name>
    <message>
        <source>The UV scan ratio %1 was set back to %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV scan ratio %1 could not be set back to %2; this is tried again at the next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A UV Factor Characterization on this instrument was interrupted during a scan ratio search.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Scan Ratios Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Scan Ratios Not Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan working settings were set back to their defaults.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The scan working settings could not be set back to their defaults; this is tried again at the next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A characterization on this instrument was interrupted before it set the instrument&apos;s scan working settings back.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Settings Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Settings Not Restored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm that the UV scan ratio %1 was set back to %2, so it may not have been; this is tried again at the next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Scan Ratios Not Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The UV scan ratio %1 may be left at a value of the interrupted search. Its value before the run, %2, will be written back when the instrument is connected again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument&apos;s scan working settings (process mask, scan gain, scan packet size and the calibration and communication timeouts) may be left as the run set them. They will be set back to their defaults when the instrument is connected again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The instrument did not confirm that the scan working settings were set back to their defaults, so they may not have been; this is tried again at the next connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scan Settings Not Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZipReader</name>
    <message>
        <source>Zip archives cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data is not a zip archive.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>m1Part2Calibration</name>
    <message>
        <source>Perform M1 part 2 Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected instrument contains invalid serial number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will calibrate M0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Filter/Polarizer switch needs to be set to the M0 position in order to continue with the M1 part 2 calibration procedure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Instrument will now calibrate itself, please leave the instrument in the Calibration position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Position Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place instrument on flat surface with target base open and in the up position (calibration position)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing To apply scan correction...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting the M1 part 2 Calibration...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>uVFactorCharacterization</name>
    <message>
        <source>Verify UV Factor Characterization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected instrument contains invalid serial number.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify UV Factor Characterization %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will now measure data for %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Filter/Polarizer switch needs to be set to the %1 position in order to continue with the UV Factor Characterization procedure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Instrument will now calibrate itself, please leave the instrument in the Calibration position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Position Verification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place instrument on flat surface with target base open and in the up position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UV Factor Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please locate the White Circled Area on the Pellori Sheet included with the scan upgrade kit.  Center the target window of the instrument over the White Circled Area and hold the instrument down in the measurement position. Continue to hold the instrument down in this position until prompted to release. This process will take approximately 5 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preparing To Measure Paper...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please hold the instrument down in the measurement position over the White Circled Area until prompted to release.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting the UV Factor Characterization...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
