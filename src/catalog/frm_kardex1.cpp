// The catalogue browser and the paste import.
void registerCatalogueBrowser() {}
