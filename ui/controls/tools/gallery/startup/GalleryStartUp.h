#pragma once
// What the gallery registers before it shows a page: the concrete services
// its controls ask for through their interfaces (the image codec the image
// views decode dropped and chosen pictures with).

void GalleryStartUp();
