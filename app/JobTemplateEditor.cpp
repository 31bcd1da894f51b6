/*
 * Defines the abstract editor's virtual destructor in one source file.
 */
#include "JobTemplateEditor.h"

JobTemplateEditor::~JobTemplateEditor() = default;
