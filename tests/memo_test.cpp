// Does nothing and exits with status 0, since main returns zero implicitly.
int main() {}
