#pragma once
// What the gallery registers before it shows a page: the concrete services
// its controls ask for through their interfaces (the image codec the image
// views decode dropped and chosen pictures with), and what laying text out
// needs (the character database, the line-break table and the fonts).

void GalleryStartUp();
