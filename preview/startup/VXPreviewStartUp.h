#pragma once
// The start-up of the preview and thumbnail programs, the one place that
// registers what they need before they read a document: the character
// database and line-break table, the concrete classes behind the core's
// abstract ones (character fonts, notes as layout keeps them, hyphenation
// dictionaries, image renderers and codecs), the soup models of indexes and
// stories, the document format as these programs read it, the layout and its
// services, and the makers of what is drawn. Benchmarks and fuzz targets call
// it too, then put their own stand-ins over what they replace.
//
// Safe to call again: each call fills every slot once more (after a test has
// put them back, for example).

void VXPreviewStartUp();
