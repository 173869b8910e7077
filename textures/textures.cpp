// textures.cpp -- placeholder of the textures library until the BMP reader lands.
