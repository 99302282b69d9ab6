// Tests of the page come here.
