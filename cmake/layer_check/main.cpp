// The program of a layer's link check: linking it is the check; it is never run.
int main() {
  return 0;
}
