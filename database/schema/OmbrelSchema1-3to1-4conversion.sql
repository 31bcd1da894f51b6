-- Release 1.4: the version record, the configuration of job templates and
-- tone values of patches. The job-template migration runs after this script,
-- in the same transaction, and fills the new tables from the old rows.

CREATE TABLE system (
    releaseVersion REAL NOT NULL
);

INSERT INTO system (releaseVersion) VALUES (1.4);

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
