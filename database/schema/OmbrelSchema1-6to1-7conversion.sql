-- Release 1.7: the density-and-LCh white base and the printing press of the
-- settings rows (existing rows take the defaults of a new profile), and an
-- index on every foreign-key column.

ALTER TABLE color_settings ADD COLUMN densityLchWhiteBase TEXT DEFAULT 'ABSOLUTE';
ALTER TABLE function_settings ADD COLUMN printingPress INTEGER DEFAULT 0;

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

UPDATE system SET releaseVersion = 1.7;
