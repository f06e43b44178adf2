// Shared platform helpers live here once they exist.
