// Keeps a layer with no sources yet buildable.
