-- Release 1.6: the spectral-density wavelength of a patch, and whether it was
-- set by hand.

ALTER TABLE patch_types ADD COLUMN SpectralWavelength INTEGER;
ALTER TABLE patch_types ADD COLUMN SpectralWavelengthManOvr BOOLEAN DEFAULT 0;

UPDATE system SET releaseVersion = 1.6;
