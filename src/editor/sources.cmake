# Files of this folder, relative to src/.
