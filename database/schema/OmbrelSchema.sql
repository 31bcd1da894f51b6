-- Schema of the local database "db.sqlite", release 1.7.
-- A missing database file is created from this script in one transaction.
-- Names compare as stored (binary); lists sort with NOCASE in their queries.
-- Truth columns are BOOLEAN: 0/1 from the program, the text 'true' from older rows.

-- Colour libraries ----------------------------------------------------------

CREATE TABLE color_libraries (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    version TEXT,
    VersionDate TEXT,
    IsReadOnly BOOLEAN DEFAULT 0
);

CREATE TABLE colors (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    color_library_id INTEGER NOT NULL REFERENCES color_libraries(id) ON DELETE CASCADE,
    name TEXT,
    guid TEXT,
    m0type TEXT,
    m1type TEXT,
    m2type TEXT,
    m3type TEXT,
    RGB INTEGER,
    IsKolvane BOOLEAN DEFAULT 0,
    KolvanePaletteGUID TEXT
);

CREATE TABLE colorspecification (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent_id INTEGER NOT NULL REFERENCES color_libraries(id) ON DELETE CASCADE,
    color_spec_id TEXT,
    illum TEXT,
    observer INTEGER,
    method TEXT,
    measurementType TEXT,
    singleAngleConfig TEXT,
    illumAngle REAL,
    measAngle REAL,
    startWL INTEGER,
    incrementWL INTEGER,
    deviceModel TEXT,
    filter INTEGER,
    serialNo TEXT,
    calibrationStandard TEXT
);

CREATE TABLE reflectances (
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    reflValue400 REAL, reflValue410 REAL, reflValue420 REAL, reflValue430 REAL,
    reflValue440 REAL, reflValue450 REAL, reflValue460 REAL, reflValue470 REAL,
    reflValue480 REAL, reflValue490 REAL, reflValue500 REAL, reflValue510 REAL,
    reflValue520 REAL, reflValue530 REAL, reflValue540 REAL, reflValue550 REAL,
    reflValue560 REAL, reflValue570 REAL, reflValue580 REAL, reflValue590 REAL,
    reflValue600 REAL, reflValue610 REAL, reflValue620 REAL, reflValue630 REAL,
    reflValue640 REAL, reflValue650 REAL, reflValue660 REAL, reflValue670 REAL,
    reflValue680 REAL, reflValue690 REAL, reflValue700 REAL
);

CREATE TABLE lab (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    lValue REAL,
    aValue REAL,
    bValue REAL
);

CREATE TABLE lch (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    lValue REAL,
    cValue REAL,
    hValue REAL
);

CREATE TABLE density (
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    singleWaveLength INTEGER,
    filter INTEGER,
    densityValue REAL,
    status INTEGER,
    whiteBase INTEGER
);

CREATE TABLE tolerances (
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    ToleranceType TEXT,
    ToleranceColorType TEXT,
    IllumObs TEXT,
    FilterCategory INTEGER,
    WhiteBase INTEGER,
    DensityStatus INTEGER,
    SpectralWavelength INTEGER,
    value1 REAL, value2 REAL, value3 REAL, value4 REAL, value5 REAL, value6 REAL,
    coef1 REAL, coef2 REAL, coef3 REAL, coef4 REAL, coef5 REAL
);

CREATE TABLE recipeColorants (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES colors(id) ON DELETE CASCADE,
    name TEXT,
    FilterCategory TEXT,
    colorantValue REAL
);

-- Job templates -------------------------------------------------------------

CREATE TABLE job_templates (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    templateType INTEGER DEFAULT 0,
    version TEXT,
    VersionDate TEXT,
    IsReadOnly BOOLEAN DEFAULT 0
);

CREATE TABLE job_templates_colors (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    job_id INTEGER NOT NULL REFERENCES job_templates(id) ON DELETE CASCADE,
    name TEXT,
    guid TEXT,
    m0type TEXT,
    m1type TEXT,
    m2type TEXT,
    m3type TEXT,
    RGB INTEGER,
    IsKolvane BOOLEAN DEFAULT 0,
    tolerance BOOLEAN DEFAULT 0,
    KolvanePaletteGUID TEXT
);

CREATE TABLE job_templates_colorspecification (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent_id INTEGER NOT NULL REFERENCES job_templates(id) ON DELETE CASCADE,
    color_spec_id TEXT,
    illum TEXT,
    observer INTEGER,
    method TEXT,
    measurementType TEXT,
    singleAngleConfig TEXT,
    illumAngle REAL,
    measAngle REAL,
    startWL INTEGER,
    incrementWL INTEGER,
    deviceModel TEXT,
    filter INTEGER,
    serialNo TEXT,
    calibrationStandard TEXT
);

CREATE TABLE job_templates_reflectances (
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    reflValue400 REAL, reflValue410 REAL, reflValue420 REAL, reflValue430 REAL,
    reflValue440 REAL, reflValue450 REAL, reflValue460 REAL, reflValue470 REAL,
    reflValue480 REAL, reflValue490 REAL, reflValue500 REAL, reflValue510 REAL,
    reflValue520 REAL, reflValue530 REAL, reflValue540 REAL, reflValue550 REAL,
    reflValue560 REAL, reflValue570 REAL, reflValue580 REAL, reflValue590 REAL,
    reflValue600 REAL, reflValue610 REAL, reflValue620 REAL, reflValue630 REAL,
    reflValue640 REAL, reflValue650 REAL, reflValue660 REAL, reflValue670 REAL,
    reflValue680 REAL, reflValue690 REAL, reflValue700 REAL
);

CREATE TABLE job_templates_lab (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    lValue REAL,
    aValue REAL,
    bValue REAL
);

CREATE TABLE job_templates_lch (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    lValue REAL,
    cValue REAL,
    hValue REAL
);

CREATE TABLE job_templates_density (
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    singleWaveLength INTEGER,
    filter INTEGER,
    densityValue REAL,
    status INTEGER,
    whiteBase INTEGER
);

CREATE TABLE job_templates_tolerances (
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    TemplateTolerance BOOLEAN DEFAULT 0,
    ToleranceType TEXT,
    ToleranceColorType TEXT,
    IllumObs TEXT,
    FilterCategory INTEGER,
    WhiteBase INTEGER,
    DensityStatus INTEGER,
    value1 REAL, value2 REAL, value3 REAL, value4 REAL, value5 REAL,
    value6 REAL, value7 REAL, value8 REAL, value9 REAL, value10 REAL
);

CREATE TABLE patch_types (
    id INTEGER PRIMARY KEY,
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    patchType INTEGER,
    patchColorType INTEGER,
    inkOne TEXT,
    inkTwo TEXT,
    inkThree TEXT,
    percentage INTEGER,
    percentageNominal INTEGER,
    targetDotArea REAL DEFAULT 0,
    tintDotArea REAL,
    SpectralWavelength INTEGER,
    SpectralWavelengthManOvr BOOLEAN DEFAULT 0
);

CREATE TABLE job_templates_configuration (
    job_template_id INTEGER NOT NULL REFERENCES job_templates(id) ON DELETE CASCADE,
    tintPercOne INTEGER DEFAULT 0,
    tintPercTwo INTEGER DEFAULT 0,
    tintPercThree INTEGER DEFAULT 0,
    grayBalPercOne INTEGER DEFAULT 0,
    grayBalPercTwo INTEGER DEFAULT 0,
    grayBalPercThree INTEGER DEFAULT 0,
    illumObs TEXT,
    colorMeasCond INTEGER,
    densMeasCond INTEGER,
    densStatus INTEGER,
    densWhiteBase INTEGER
);

CREATE TABLE job_templates_tonevalues (
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    densityStatus INTEGER,
    toneValue REAL,
    toneFormula TEXT
);

CREATE TABLE job_templates_tonevalueincreases (
    color_id INTEGER NOT NULL REFERENCES job_templates_colors(id) ON DELETE CASCADE,
    color_spec_id INTEGER,
    FilterCategory TEXT,
    densityStatus INTEGER,
    toneValueIncrease REAL,
    toneFormula TEXT
);

-- Jobs and cloud libraries --------------------------------------------------

CREATE TABLE jobs (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL
);

CREATE TABLE KV_color_libraries (
    id INTEGER PRIMARY KEY,
    name TEXT,
    PaletteOID TEXT
);

CREATE TABLE KV_color_libraries_KV_designation_reset (
    id INTEGER PRIMARY KEY,
    name TEXT,
    PaletteOID TEXT
);

-- User profiles and tools ---------------------------------------------------

CREATE TABLE user_profiles_users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL
);

-- Column order is fixed: the profile editor binds columns 1 to 8 by position.
CREATE TABLE user_profiles_single_values (
    id INTEGER PRIMARY KEY,
    loginPw TEXT,
    securityLevel INTEGER,
    handPref INTEGER,
    blueToothActive BOOLEAN,
    beeperVolume INTEGER,
    powerMode INTEGER,
    language TEXT,
    avatar INTEGER,
    user_profile_user_id INTEGER NOT NULL REFERENCES user_profiles_users(id) ON DELETE CASCADE
);

CREATE TABLE user_profiles_tools (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    user_profile_user_id INTEGER REFERENCES user_profiles_users(id) ON DELETE CASCADE,
    toolType INTEGER,
    label TEXT,
    position INTEGER
);

CREATE TABLE user_profiles_tools_active_settings (
    tool_id INTEGER NOT NULL REFERENCES user_profiles_tools(id) ON DELETE CASCADE,
    activeSettings TEXT
);

CREATE TABLE user_profiles_supported_languages (
    language TEXT NOT NULL
);

-- Column order is fixed (54 columns): the colour-settings form binds by position.
CREATE TABLE color_settings (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    cifValue TEXT,
    deMethodValue TEXT,
    difValue TEXT,
    dsValue TEXT,
    illumObsValue TEXT,
    passFail BOOLEAN,
    autoStandard BOOLEAN,
    sampleAvg BOOLEAN,
    sampleAvgTot INTEGER,
    sampleStg BOOLEAN,
    whiteBase TEXT,
    densityPrecisionNormal BOOLEAN,
    densityPrecisionHigh BOOLEAN,
    de2000L REAL,
    de2000C REAL,
    de2000H REAL,
    de94L REAL,
    de94C REAL,
    de94H REAL,
    decmcL REAL,
    decmcC REAL,
    inkOrder1 TEXT,
    inkOrder2 TEXT,
    inkOrder3 TEXT,
    inkOrder4 TEXT,
    densityWhiteBase TEXT,
    allDensitiesWhiteBase TEXT,
    densityTrendWhiteBase TEXT,
    densityLabWhiteBase TEXT,
    CMYBalanceWhiteBase TEXT,
    ContrastWhiteBase TEXT,
    hueErrorGraynessWhiteBase TEXT,
    inkQCWhiteBase TEXT,
    grayBalanceWhiteBase TEXT,
    tool_id INTEGER REFERENCES user_profiles_tools(id) ON DELETE CASCADE,
    user_profile_user_id INTEGER REFERENCES user_profiles_users(id) ON DELETE CASCADE,
    SubstrateCompensation BOOLEAN,
    DefaultTol INTEGER,
    DefaultToldLABLLimit REAL,
    DefaultToldLABALimit REAL,
    DefaultToldLABBLimit REAL,
    DefaultToldLCHLLimit REAL,
    DefaultToldLCHCLimit REAL,
    DefaultToldLCHHLimit REAL,
    DefaultTolCurDELimit REAL,
    DefaultTolDDensityCLimit REAL,
    DefaultTolDDensityMLimit REAL,
    DefaultTolDDensityYLimit REAL,
    DefaultTolDDensityKLimit REAL,
    DefaultTolDDensitySpotLimit REAL,
    DefaultTolDDensitySpotWavelength INTEGER,
    bestMatchWhiteBase TEXT,
    densityLchWhiteBase TEXT DEFAULT 'ABSOLUTE'
);

-- Column order is fixed (46 columns): the function-settings form binds by position.
CREATE TABLE function_settings (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    bestMatchValue TEXT,
    pcswiValue TEXT,
    blackYN REAL,
    cyanYN REAL,
    magentaYN REAL,
    yellowYN REAL,
    spotYN REAL,
    trappingValue TEXT,
    toneValueTintPatch2 BOOLEAN,
    toneValueTintPatch3 BOOLEAN,
    toneValueTintPatch1Percentage INTEGER,
    toneValueTintPatch2Percentage INTEGER,
    toneValueTintPatch3Percentage INTEGER,
    illum1Metamerism TEXT,
    illum2Metamerism TEXT,
    illum3Metamerism TEXT,
    StrengthCalculationMethod INTEGER,
    StrengthColorant INTEGER,
    densityAllSettingsDisplay TEXT,
    reflectionGraphSettingsYAxis INTEGER,
    greyBalancePatch1 INTEGER,
    greyBalancePatch2 INTEGER,
    greyBalancePatch3 INTEGER,
    GrayPatch2 BOOLEAN,
    GrayPatch3 BOOLEAN,
    DensityBalanceSetting REAL,
    PrintingPlateSettings REAL,
    PrintingPlateType INTEGER,
    PaperIndex1 INTEGER,
    PaperIndex2 INTEGER,
    PaperIndex3 INTEGER,
    PaperIndex4 INTEGER,
    ColorSpace INTEGER,
    Spread INTEGER,
    GrayBalanceQC INTEGER,
    tool_id INTEGER REFERENCES user_profiles_tools(id) ON DELETE CASCADE,
    user_profile_user_id INTEGER REFERENCES user_profiles_users(id) ON DELETE CASCADE,
    toneValueCyan TEXT,
    toneValueMagenta TEXT,
    toneValueYellow TEXT,
    toneValueBlack TEXT,
    toneValueSpot TEXT,
    densityTvSolids INTEGER,
    densityTvTints INTEGER,
    printingPress INTEGER DEFAULT 0
);

-- Release -------------------------------------------------------------------

CREATE TABLE system (
    releaseVersion REAL NOT NULL
);

INSERT INTO system (releaseVersion) VALUES (1.7);

INSERT INTO user_profiles_supported_languages (language) VALUES
    ('en_US'), ('fr_FR'), ('de_DE'), ('es_ES'), ('it_IT'), ('pt_PT'), ('zh_CN'),
    ('zh_TW'), ('ja_JP'), ('cs_CS'), ('fi_FI'), ('ko_KR'), ('pl_PL'), ('ru_RU'),
    ('tr_TR'), ('da_DK'), ('nl_NL'), ('hu_HU'), ('sl_SI'), ('sv_SE');

-- Indexes on every foreign-key column: cascading deletes and the per-colour
-- reads look rows up by their parent.
CREATE INDEX idx_colors_color_library_id ON colors(color_library_id);
CREATE INDEX idx_colorspecification_parent_id ON colorspecification(parent_id);
CREATE INDEX idx_reflectances_color_id ON reflectances(color_id);
CREATE INDEX idx_lab_color_id ON lab(color_id);
CREATE INDEX idx_lch_color_id ON lch(color_id);
CREATE INDEX idx_density_color_id ON density(color_id);
CREATE INDEX idx_tolerances_color_id ON tolerances(color_id);
CREATE INDEX idx_recipeColorants_color_id ON recipeColorants(color_id);
CREATE INDEX idx_job_templates_colors_job_id ON job_templates_colors(job_id);
CREATE INDEX idx_job_templates_colorspecification_parent_id ON job_templates_colorspecification(parent_id);
CREATE INDEX idx_job_templates_configuration_job_template_id ON job_templates_configuration(job_template_id);
CREATE INDEX idx_patch_types_color_id ON patch_types(color_id);
CREATE INDEX idx_job_templates_reflectances_color_id ON job_templates_reflectances(color_id);
CREATE INDEX idx_job_templates_lab_color_id ON job_templates_lab(color_id);
CREATE INDEX idx_job_templates_lch_color_id ON job_templates_lch(color_id);
CREATE INDEX idx_job_templates_density_color_id ON job_templates_density(color_id);
CREATE INDEX idx_job_templates_tonevalues_color_id ON job_templates_tonevalues(color_id);
CREATE INDEX idx_job_templates_tonevalueincreases_color_id ON job_templates_tonevalueincreases(color_id);
CREATE INDEX idx_job_templates_tolerances_color_id ON job_templates_tolerances(color_id);
CREATE INDEX idx_user_profiles_single_values_user_profile_user_id ON user_profiles_single_values(user_profile_user_id);
CREATE INDEX idx_user_profiles_tools_user_profile_user_id ON user_profiles_tools(user_profile_user_id);
CREATE INDEX idx_user_profiles_tools_active_settings_tool_id ON user_profiles_tools_active_settings(tool_id);
CREATE INDEX idx_color_settings_tool_id ON color_settings(tool_id);
CREATE INDEX idx_color_settings_user_profile_user_id ON color_settings(user_profile_user_id);
CREATE INDEX idx_function_settings_tool_id ON function_settings(tool_id);
CREATE INDEX idx_function_settings_user_profile_user_id ON function_settings(user_profile_user_id);
