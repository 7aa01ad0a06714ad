// placeholder replaced by the command driver
int main() { return 0; }
