-- Release 1.5: cloud palettes kept with colour records, and the record of cloud
-- libraries whose colours have been marked on the instrument.

ALTER TABLE colors ADD COLUMN KolvanePaletteGUID TEXT;
ALTER TABLE job_templates_colors ADD COLUMN KolvanePaletteGUID TEXT;

CREATE TABLE KV_color_libraries_KV_designation_reset (
    id INTEGER PRIMARY KEY,
    name TEXT,
    PaletteOID TEXT
);

UPDATE system SET releaseVersion = 1.5;
